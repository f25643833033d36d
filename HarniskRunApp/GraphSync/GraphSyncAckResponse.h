#pragma once

// The service's answer to an acknowledgement.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncAckResponse {
    std::optional<QString> tenantId;
    QString projectId;
    QString instanceId;
    qint64 ackSeq;
    std::optional<qint64> nextVersion;

    static GraphSyncAckResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
