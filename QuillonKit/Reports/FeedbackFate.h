#pragma once

// What became of feedback the tester filed: delivered, waiting in the outbox, refused at the
// access gate, or not sent at all: refused for good by the service or not stored on this device
// (taken out of the queue then, so that what the tester was told stays true).

#include "QuillonKit/Access/QVNGateError.h"
#include "QuillonKit/Outbox/OutboxFate.h"

#include <optional>

namespace tavrin::quillon {

struct FeedbackFate {
    bool delivered = false;
    std::optional<QVNGateError> refused;
    std::optional<OutboxFate> notSent; // rejected or notStored

    bool operator==(const FeedbackFate&) const = default;
};

} // namespace tavrin::quillon
