#pragma once

// How a verdict always looks: its colour, its symbol and its label, one table for the glyph,
// the quick verdict buttons and the row marks.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QColor>
#include <QString>

namespace tavrin::VerdictLook {

using Verdict = PortfolioDecision::Verdict;

QColor color(Verdict verdict);
QString symbol(Verdict verdict);
QString label(Verdict verdict);

} // namespace tavrin::VerdictLook
