/*
 * Turns payloads into canonical JSON text as rows are made. A variant tree becomes a JSON value
 * first and then takes the same path, so both inputs share one text form.
 */
#include "HarniskRunApp/GraphSync/GraphSyncStateBuilder.h"

namespace tavrin::runapp {

GraphSyncStateRow GraphSyncStateBuilder::makeRow(const QString& tableName, const QString& rowKey,
                                                 const GraphSyncJsonValue& payload)
{
    return {tableName, rowKey, QString::fromUtf8(payload.canonicalJsonString())};
}

GraphSyncStateRow GraphSyncStateBuilder::makeRow(const QString& tableName, const QString& rowKey, const QVariant& tree)
{
    return makeRow(tableName, rowKey, GraphSyncJsonValue::fromVariant(tree));
}

} // namespace tavrin::runapp
