#pragma once

// What the git step of a deep analysis gives: the provider's input, read from the record the
// step wrote, and the fingerprint of the folder taken with its git facts. The analysis is
// stamped with that fingerprint, so that what changes while the provider answers leaves it
// stale; taken in the step, it also keeps the fingerprint's git questions off the lane's turn.

#include "Tavrin/AI/AnalysisInput.h"
#include "Tavrin/Records/Fingerprint.h"

namespace tavrin {

struct GitStepResult {
    AnalysisInput input;
    Fingerprint seen;
};

} // namespace tavrin
