#pragma once

// Rows whose payload text is canonical JSON, so that rows made on either side of the sync
// digest alike.

#include "HarniskRunApp/GraphSync/GraphSyncJsonValue.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateRow.h"

#include <QString>
#include <QVariant>

namespace tavrin::runapp {

class GraphSyncStateBuilder final {
public:
    GraphSyncStateBuilder() = delete;

    static GraphSyncStateRow makeRow(const QString& tableName, const QString& rowKey,
                                     const GraphSyncJsonValue& payload);
    // Throws GraphSyncJsonError when the tree holds a value JSON has no form for.
    static GraphSyncStateRow makeRow(const QString& tableName, const QString& rowKey, const QVariant& tree);
    template <json::Encodable Record>
    static GraphSyncStateRow makeRow(const QString& tableName, const QString& rowKey, const Record& record)
    {
        return makeRow(tableName, rowKey, GraphSyncJsonValue::fromRecord(record));
    }
};

} // namespace tavrin::runapp
