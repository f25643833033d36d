#pragma once

// The client's in-memory copy of the synchronised rows. Rows are keyed by the pair (table,
// key) under NFC equality, so names that differ only in where colons fall stay apart and list
// back as they came. Payloads that arrive as values are stored as their canonical text; rows
// given at the start keep their text.

#include "HarniskRunApp/GraphSync/GraphSyncJsonValue.h"
#include "HarniskRunApp/GraphSync/GraphSyncPulledChange.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateRow.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin::runapp {

class GraphSyncReplica final {
public:
    GraphSyncReplica() = default;
    explicit GraphSyncReplica(const std::vector<GraphSyncStateRow>& rows);

    // With `sortBySequence`, in ascending seq order (equal seqs in list order).
    void apply(const std::vector<GraphSyncPulledChange>& changes, bool sortBySequence);
    // A delete of a missing row, or an insert or update without payload, changes nothing.
    void apply(const GraphSyncPulledChange& change);
    void upsertRow(const QString& tableName, const QString& rowKey, const GraphSyncJsonValue& payload);
    void deleteRow(const QString& tableName, const QString& rowKey);

    std::vector<GraphSyncStateRow> stateRows() const;
    GraphSyncStateDigest stateDigest() const;
    std::optional<QString> payloadJson(const QString& tableName, const QString& rowKey) const;
    qsizetype count() const { return qsizetype(m_rows.size()); }

private:
    using Key = std::pair<QByteArray, QByteArray>;
    static Key keyOf(const QString& tableName, const QString& rowKey);
    void set(const QString& tableName, const QString& rowKey, QString payloadJson);

    std::map<Key, GraphSyncStateRow> m_rows;
};

} // namespace tavrin::runapp
