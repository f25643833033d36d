#pragma once

// The service's answer to listing projects, in its order.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

#include "HarniskRunApp/GraphSync/GraphSyncProject.h"

namespace tavrin::runapp {

struct GraphSyncListProjectsResponse {
    std::vector<GraphSyncProject> projects;

    static GraphSyncListProjectsResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
