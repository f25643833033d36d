/*
 * Fills, and on request strokes, one rounded path; the capsule is the same drawing with the radius
 * set to half the smaller side.
 */
#include "Tavrin/DesignKit/Shapes.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin::Shapes {

void rounded(QPainter& painter, const QRectF& bounds, double radius, const QColor& fill,
             const std::optional<Stroke>& stroke)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the path moves in by half the width: a stroke of 2 in
    // bounds of 20 by 10 follows an 18 by 8 path and ends at the bounds.
    const double inset = stroke ? stroke->width / 2 : 0;
    const QRectF shape = bounds.adjusted(inset, inset, -inset, -inset);
    const double limited = std::min(radius, std::min(shape.width(), shape.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(shape, limited, limited);
    painter.fillPath(path, fill);
    if (stroke) {
        painter.setPen(QPen(stroke->color, stroke->width));
        painter.drawPath(path);
    }
    painter.restore();
}

void capsule(QPainter& painter, const QRectF& bounds, const QColor& fill)
{
    rounded(painter, bounds, std::min(bounds.width(), bounds.height()) / 2, fill);
}

} // namespace tavrin::Shapes
