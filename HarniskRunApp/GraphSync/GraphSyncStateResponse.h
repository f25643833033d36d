#pragma once

// The service's answer to a state query for one instance.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncStateResponse {
    std::optional<QString> tenantId;
    QString projectId;
    QString instanceId;
    qint64 latestSeq;
    std::optional<qint64> latestVersion;
    qint64 ackSeq;
    qint64 backlog;
    std::optional<QString> stateDigest;
    std::optional<qint64> objectCount;
    std::optional<QMap<QString, qint64>> tableCounts;

    static GraphSyncStateResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
