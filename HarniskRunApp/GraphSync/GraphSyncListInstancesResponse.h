#pragma once

// The service's answer to listing a project's instances, in its order.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

#include "HarniskRunApp/GraphSync/GraphSyncInstance.h"

namespace tavrin::runapp {

struct GraphSyncListInstancesResponse {
    QString projectId;
    qint64 latestSeq;
    std::vector<GraphSyncInstance> instances;

    static GraphSyncListInstancesResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
