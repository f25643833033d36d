#pragma once

// What the monthly run derives without the AI: the portfolio summary line naming the two
// weakest areas and the strongest across all analysed projects, and the fingerprint of the
// project set that tells whether the resonance groups must be computed again. Pure.

#include "Tavrin/Records/Report/DimensionScore.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::monthlyFacts {

// "Weakest areas: A ∅31 · B ∅45 — strongest: C ∅80". Areas are the distinct keys under the
// label first seen, averaged with truncation; equal averages keep first-seen order, so the
// line is the same on every run. None without any dimension.
std::optional<QString> buildPortfolioSummary(const std::vector<std::vector<DimensionScore>>& projects);

// The paths sorted and joined by "|": the same for the same set in any order.
QString resonanceFingerprint(QStringList paths);

} // namespace tavrin::monthlyFacts
