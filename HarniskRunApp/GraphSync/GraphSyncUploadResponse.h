#pragma once

// The service's answer to an upload. baseSeq and ackSeq are always set: from their own key, else from the version key,
// else 0.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncUploadResponse {
    std::optional<QString> tenantId;
    QString projectId;
    QString instanceId;
    qint64 baseSeq = 0;
    std::optional<qint64> baseVersion;
    qint64 accepted;
    qint64 skipped;
    qint64 ackSeq = 0;
    std::optional<qint64> nextVersion;
    std::optional<bool> replayed;

    static GraphSyncUploadResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
