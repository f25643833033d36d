#pragma once

// The small buttons with which the user settles a steering question in place, right in a
// list's row: the proposed verdict first (tinted in its colour), then the others. They are the
// row's quick choices; the list's delegate draws them and reports the chosen one's key, which
// the list turns back into the verdict it hands to the store.

#include "Tavrin/DesignKit/QuickChoice.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavrin::QuickVerdicts {

using Verdict = PortfolioDecision::Verdict;

// What a chosen button stands for.
struct Chosen {
    Verdict verdict = Verdict::Weiter;
    // The merge target handed on with the choice: for merge only.
    std::optional<QString> mergeInto;

    bool operator==(const Chosen&) const = default;
};

// The proposal's verdict first, then Continue, Park, Stop and Merge without it; Merge is left
// out when the proposal names no merge target, unless it is the proposal itself. Each button's
// key is its verdict's stored text ("park").
QList<QuickChoice> offered(Verdict proposed, const std::optional<QString>& mergeTarget);
QString keyOf(Verdict verdict);
// The verdict a key of offered() names, a merge with the proposal's target it was offered with;
// absent for any other text.
std::optional<Chosen> chosen(const QString& key, const std::optional<QString>& mergeTarget);

} // namespace tavrin::QuickVerdicts
