#pragma once

// The service's answer to a compare: its verdict, the next step and both sides.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

#include "HarniskRunApp/GraphSync/GraphSyncAction.h"
#include "HarniskRunApp/GraphSync/GraphSyncCompareLocalState.h"
#include "HarniskRunApp/GraphSync/GraphSyncCompareRemoteState.h"
#include "HarniskRunApp/GraphSync/GraphSyncStatus.h"

namespace tavrin::runapp {

struct GraphSyncCompareResponse {
    std::optional<QString> tenantId;
    QString projectId;
    QString instanceId;
    GraphSyncStatus status;
    GraphSyncAction action;
    GraphSyncCompareLocalState local;
    GraphSyncCompareRemoteState remote;

    static GraphSyncCompareResponse fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
