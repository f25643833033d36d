#pragma once

// Compares the fingerprint of the last upload with the current rows and plans the upload:
// inserts and updates in the current rows' order, then deletes in plan key order (table,
// U+001F, key), numbered without gaps from the first client sequence number. A delete carries
// the table and key the fingerprint stored, never a key split again.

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
