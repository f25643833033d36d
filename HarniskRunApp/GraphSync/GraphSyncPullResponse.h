#pragma once

// The service's answer to a pull. since is read from its own key, else sinceVersion, else 0; toSeq from its own key,
// else nextVersion, else since.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

#include "HarniskRunApp/GraphSync/GraphSyncPulledChange.h"

namespace tavrin::runapp {

struct GraphSyncPullResponse {
    std::optional<QString> tenantId;
    QString projectId;
    QString instanceId;
    qint64 since = 0;
    std::optional<qint64> sinceVersion;
    qint64 toSeq = 0;
    std::optional<qint64> nextVersion;
    qint64 count;
    std::vector<GraphSyncPulledChange> changes;

    static GraphSyncPullResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
