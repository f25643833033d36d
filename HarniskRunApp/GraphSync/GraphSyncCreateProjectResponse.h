#pragma once

// The service's answer to creating a project, with the project token it issues.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

#include "HarniskRunApp/GraphSync/GraphSyncProject.h"

namespace tavrin::runapp {

struct GraphSyncCreateProjectResponse {
    GraphSyncProject project;
    QString token;
    std::optional<QString> note;

    static GraphSyncCreateProjectResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
