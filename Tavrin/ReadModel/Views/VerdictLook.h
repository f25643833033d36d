#pragma once

// How a verdict always looks: its colour, its symbol and its label, one table for the glyph,
// the quick verdict buttons and the row marks.

#include "Tavrin/DesignKit/RowMark.h"
#include "Tavrin/Records/PortfolioDecision.h"

#include <QColor>
#include <QString>

#include <optional>

namespace tavrin::VerdictLook {

using Verdict = PortfolioDecision::Verdict;

QColor color(Verdict verdict);
QString symbol(Verdict verdict);
QString label(Verdict verdict);
// A row's mark for its verdict: the verdict's badge, or without one the badge's outline.
RowMark mark(std::optional<Verdict> verdict);

} // namespace tavrin::VerdictLook
