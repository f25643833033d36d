#pragma once

// One entry of the service's change log as a pull returns it.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

#include "HarniskRunApp/GraphSync/GraphSyncJsonValue.h"
#include "HarniskRunApp/GraphSync/GraphSyncOperation.h"

namespace tavrin::runapp {

struct GraphSyncPulledChange {
    qint64 seq;
    QString projectId;
    QString instanceId;
    std::optional<qint64> clientSeq;
    QString tableName;
    QString rowKey;
    GraphSyncOperation operation;
    std::optional<GraphSyncJsonValue> payload;
    std::optional<QString> changedAt;
    std::optional<QString> receivedAt;

    static GraphSyncPulledChange fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
