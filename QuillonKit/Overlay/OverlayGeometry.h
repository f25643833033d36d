#pragma once

// Where the tester button and its menu sit over the host window: pure functions of the
// overlay's size, the host's alignment and insets, and the button's centre. The button is 56
// points wide, so 28 (its radius) keeps it inside an edge.

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tavrin::quillon::overlayGeometry {

constexpr double buttonRadius = 28;

struct Insets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
};

// The host's choice of corner or middle on each axis.
enum class Horizontal { leading, centre, trailing };
enum class Vertical { top, centre, bottom };

// The button's centre before the tester has moved it.
QPointF defaultCenter(QSizeF size, Horizontal horizontal, Vertical vertical, Insets insets);
// `point` kept a radius inside `area`; an area too small on an axis pins it to minimum + 28.
QPointF clamped(QPointF point, QRectF area);

struct MenuPlacement {
    double left = 0;
    double width = 0;
    double maxHeight = 0;
    // Lower half: the menu grows upwards and `edge` is its bottom; else downwards from its top.
    bool above = false;
    double edge = 0;
};

// The menu opens towards the larger half, flush with the button's outer edge, 8 points clear
// of it and of the overlay's sides, and never lower than 120 points (it scrolls).
MenuPlacement menuPlacement(QPointF buttonCenter, QSizeF size);

} // namespace tavrin::quillon::overlayGeometry
