#pragma once

// The small buttons with which the user settles a steering question in place, right in a
// list's row: the proposed verdict first (tinted in its colour), then the others. The list's
// delegate draws them and reports the chosen verdict; the list hands it to the store.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::QuickVerdicts {

using Verdict = PortfolioDecision::Verdict;

struct Choice {
    Verdict verdict = Verdict::Weiter;
    QString title;
    QString tooltip;
    bool tinted = false;
    // The merge target handed on with the choice: for merge only.
    std::optional<QString> mergeInto;

    bool operator==(const Choice&) const = default;
};

// The proposal's verdict first, then Continue, Park, Stop and Merge without it; Merge is left
// out when the proposal names no merge target, unless it is the proposal itself.
std::vector<Choice> offered(Verdict proposed, const std::optional<QString>& mergeTarget);

} // namespace tavrin::QuickVerdicts
