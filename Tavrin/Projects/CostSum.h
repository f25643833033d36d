#pragma once

// The monthly cost of a set of items: what is known in euros (booked amounts plus one euro for
// each unbooked domain), how many services have no amount yet, and whether a domain's estimate
// went into the figure.

namespace tavrin {

struct CostSum {
    double known = 0;
    int unknown = 0;
    bool estimated = false;

    bool operator==(const CostSum&) const = default;
};

} // namespace tavrin
