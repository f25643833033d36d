#pragma once

// The mark a project's row carries for its steering decision: the verdict of a decision that
// counts, or "undecided". The design kit's row mark draws it.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct VerdictMark {
    std::optional<PortfolioDecision::Verdict> verdict; // absent: undecided

    static VerdictMark undecided() { return {}; }
    static VerdictMark of(PortfolioDecision::Verdict verdict) { return {verdict}; }
    // The mark of the first steering row whose path is `path`: undecided when its decision no
    // longer counts at `now` (or there is none), else its verdict; absent for a path with no row.
    static std::optional<VerdictMark> ofPath(const std::vector<SteeringItem>& items, const QString& path,
                                             const QDateTime& now);

    bool isUndecided() const { return !verdict; }
    bool operator==(const VerdictMark&) const = default;
};

} // namespace tavrin
