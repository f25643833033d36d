#pragma once

// One row of local state as the digest, the delta planner and the replica see it; its payload is JSON text.

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

struct GraphSyncStateRow {
    QString tableName;
    QString rowKey;
    QString payloadJson;

    static GraphSyncStateRow fromJson(const QJsonValue& value); // throws json::DecodeError
    QJsonObject toJson() const;
    friend bool operator==(const GraphSyncStateRow& left, const GraphSyncStateRow& right);
};

size_t qHash(const GraphSyncStateRow& row, size_t seed = 0);

} // namespace tavrin::runapp
