#pragma once

// Compares the fingerprint of the last upload with the current rows and plans the upload:
// inserts and updates in the current rows' order, then deletes by table, then key, numbered
// without gaps from the first client sequence number. Rows are matched by the pair (table,
// key) under NFC equality, and a delete carries the pair the fingerprint stored: no text
// joined from both and split again, which a name holding the separator would cut wrongly.

#include "HarniskRunApp/GraphSync/GraphSyncDeltaPlan.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateFingerprint.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateRow.h"
#include "common/Result.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

class GraphSyncDeltaPlanner final {
public:
    GraphSyncDeltaPlanner() = delete;

    static GraphSyncStateFingerprint makeFingerprint(const std::vector<GraphSyncStateRow>& rows);
    // Fails with the JSON reader's text when a new or changed row's payload is not a JSON object
    // or array. `changedAt` absent: the current UTC time, one stamp for the whole plan.
    static Result<GraphSyncDeltaPlan> planChanges(const std::optional<GraphSyncStateFingerprint>& previous,
                                                  const std::vector<GraphSyncStateRow>& current,
                                                  qint64 startingClientSeq,
                                                  const std::optional<QString>& changedAt = std::nullopt);
};

} // namespace tavrin::runapp
