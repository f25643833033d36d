#pragma once

// The changes that bring the service from the last uploaded state to the current rows, in
// upload order, and the fingerprint of the current rows to keep for the next plan.

#include "HarniskRunApp/GraphSync/GraphSyncStateFingerprint.h"
#include "HarniskRunApp/GraphSync/GraphSyncUploadChange.h"

#include <vector>

namespace tavrin::runapp {

struct GraphSyncDeltaPlan {
    std::vector<GraphSyncUploadChange> changes;
    GraphSyncStateFingerprint fingerprint;
};

} // namespace tavrin::runapp
