#pragma once

// The backgrounds the kit draws behind its parts: rounded rectangles and capsules, filled and
// optionally stroked inside their bounds.

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

namespace tavrin::Shapes {

struct Stroke {
    QColor color;
    double width = 1;
};

// A radius of at least half the smaller side draws a capsule.
void rounded(QPainter& painter, const QRectF& bounds, double radius, const QColor& fill,
             const std::optional<Stroke>& stroke = std::nullopt);
void capsule(QPainter& painter, const QRectF& bounds, const QColor& fill);

} // namespace tavrin::Shapes
