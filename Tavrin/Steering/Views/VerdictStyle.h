#pragma once

// How a verdict looks in the steering views: its glyph and its colour.

#include "Tavrin/Records/PortfolioDecision.h"

#include <QColor>
#include <QString>

namespace tavrin::VerdictStyle {

// green, orange, red, purple
QColor color(PortfolioDecision::Verdict verdict);
// A glyph standing for the verdict's symbol.
QString glyph(PortfolioDecision::Verdict verdict);
// The mark of a row without a decision that counts.
QString undecidedGlyph();

} // namespace tavrin::VerdictStyle
