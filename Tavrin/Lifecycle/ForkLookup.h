#pragma once

// The answer of the own-fork check: the user's fork (with its facts), not the user's fork, or
// unknown (gh missing, the query failed or its answer was unreadable).

#include "Tavrin/Lifecycle/OwnFork.h"

#include <optional>

namespace tavrin {

struct ForkLookup final {
    enum class Kind { own, notOwn, unknown };

    Kind kind = Kind::unknown;
    // Present exactly for Kind::own.
    std::optional<OwnFork> fork;

    static ForkLookup own(OwnFork fork) { return {Kind::own, std::move(fork)}; }
    static ForkLookup notOwn() { return {Kind::notOwn, std::nullopt}; }
    static ForkLookup unknown() { return {Kind::unknown, std::nullopt}; }

    bool operator==(const ForkLookup&) const = default;
};

} // namespace tavrin
