#pragma once

// What became of feedback the tester filed: delivered, waiting in the outbox (also when the
// outbox gave it up for a reason other than the gate), or refused at the access gate.

#include "QuillonKit/QVNGateError.h"

#include <optional>

namespace tavrin::quillon {

struct FeedbackFate {
    bool delivered = false;
    std::optional<QVNGateError> refused;

    bool operator==(const FeedbackFate&) const = default;
};

} // namespace tavrin::quillon
