#pragma once

// The squarified treemap layout: rectangles for weights, laid in rows along the shorter side
// of what is left so that each row's worst aspect ratio stays as low as it can.

#include <QRectF>

#include <vector>

namespace tavrin::squarify {

// One rectangle per weight, in the order of the weights; zero rectangles when the weights sum
// to nothing or the rectangle has no area.
std::vector<QRectF> layout(const std::vector<double>& weights, const QRectF& rect);

} // namespace tavrin::squarify
