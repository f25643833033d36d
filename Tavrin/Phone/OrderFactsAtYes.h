#pragma once

// What is read of a project at the moment the user says yes to an order on it.

#include "Tavrin/Records/PortfolioDecision.h"

#include <optional>

namespace tavrin {

struct OrderFactsAtYes {
    bool enabled = true; // remote orders are switched on
    bool foreign = false; // not the user's own repository
    bool frozen = false; // frozen in portfolio steering
    std::optional<PortfolioDecision> current;
};

} // namespace tavrin
