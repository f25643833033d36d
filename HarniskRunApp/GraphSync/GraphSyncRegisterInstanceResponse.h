#pragma once

// The service's answer to registering an instance; reused when it handed back an existing one.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

#include "HarniskRunApp/GraphSync/GraphSyncInstance.h"

namespace tavrin::runapp {

struct GraphSyncRegisterInstanceResponse {
    GraphSyncInstance instance;
    bool reused;

    static GraphSyncRegisterInstanceResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
