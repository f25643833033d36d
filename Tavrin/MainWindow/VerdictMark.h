#pragma once

// The mark a project's row carries for its steering decision: the verdict of a decision that
// counts, or "undecided". The design kit's row mark draws it.

#include "Tavrin/Records/PortfolioDecision.h"

#include <optional>

namespace tavrin {

struct VerdictMark {
    std::optional<PortfolioDecision::Verdict> verdict; // absent: undecided

    static VerdictMark undecided() { return {}; }
    static VerdictMark of(PortfolioDecision::Verdict verdict) { return {verdict}; }
    bool isUndecided() const { return !verdict; }
    bool operator==(const VerdictMark&) const = default;
};

} // namespace tavrin
