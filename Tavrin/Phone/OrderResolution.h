#pragma once

// The project the words of a spoken order name: exactly one, a short list to choose from, or none.

#include "Tavrin/Callouts/ZurufRouter.h"

#include <vector>

namespace tavrin {

struct OrderResolution {
    enum class Kind { one, choice, none };

    Kind kind = Kind::none;
    std::vector<ZurufRouter::Candidate> candidates; // one for `one`, one to three for `choice`

    bool operator==(const OrderResolution&) const = default;
};

} // namespace tavrin
