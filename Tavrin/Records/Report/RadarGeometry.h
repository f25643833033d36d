#pragma once

// What the maturity radar draws, computed apart from drawing: which dimensions in which spoke
// order, the radius, where a fraction of a spoke lies, and the text read out for it.

#include "Tavrin/Records/Report/DimensionScore.h"

#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::RadarGeometry {

// "funktion", "code", "tests", "doku", "design", "release".
QStringList maturityOrder();

// For each key of `order` (the maturity order when absent) the first dimension with that key;
// other dimensions are left out, a key without a dimension leaves no gap, a key listed twice
// gives its dimension twice.
std::vector<DimensionScore> ordered(const std::vector<DimensionScore>& dimensions,
                                    const std::optional<QStringList>& order);

// Fewer than three spokes draw nothing.
bool drawable(qsizetype spokes);
// min(width, height) × 0.5 × 0.64 ÷ text scale: larger text leaves a smaller chart.
double radius(const QSizeF& area, double textScale);
// The point at `fraction` of spoke `index` of `spokes`: spoke 0 points up, the rest follow
// clockwise (y grows downwards).
QPointF point(const QPointF& centre, double radius, qsizetype index, qsizetype spokes, double fraction);

// "Maturity radar: Function 40 of 100, Code & Structure 55 of 100", built even when too few
// spokes are drawn.
QString accessibilityLabel(const std::vector<DimensionScore>& ordered);

} // namespace tavrin::RadarGeometry
