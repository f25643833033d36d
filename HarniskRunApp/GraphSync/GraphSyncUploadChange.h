#pragma once

// One row change as the client uploads it; a present null payload is written as null.

#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

#include "HarniskRunApp/GraphSync/GraphSyncJsonValue.h"
#include "HarniskRunApp/GraphSync/GraphSyncOperation.h"

namespace tavrin::runapp {

struct GraphSyncUploadChange {
    std::optional<qint64> clientSeq;
    QString tableName;
    QString rowKey;
    GraphSyncOperation operation;
    std::optional<GraphSyncJsonValue> payload;
    std::optional<QString> changedAt;

    static GraphSyncUploadChange fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
};

} // namespace tavrin::runapp
