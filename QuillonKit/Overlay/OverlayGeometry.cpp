/*
 * Works out the button's centre and the menu's box from plain numbers, with no state kept between
 * calls.
 */
#include "QuillonKit/Overlay/OverlayGeometry.h"

#include <algorithm>

namespace tavrin::quillon::overlayGeometry {

// The insets count only on an axis aligned to an edge; a centred axis ignores them.
QPointF defaultCenter(QSizeF size, Horizontal horizontal, Vertical vertical, Insets insets)
{
    double x = size.width() * 0.5;
    if (horizontal == Horizontal::leading)
        x = insets.leading + buttonRadius;
    else if (horizontal == Horizontal::trailing)
        x = size.width() - insets.trailing - buttonRadius;
    double y = size.height() * 0.5;
    if (vertical == Vertical::top)
        y = insets.top + buttonRadius;
    else if (vertical == Vertical::bottom)
        y = size.height() - insets.bottom - buttonRadius;
    return {x, y};
}

namespace {
double keepInside(double value, double low, double high)
{
    // The inner max keeps the upper limit from falling below the lower one: for 0 to 40 the limits
    // are 28 and max(28, 12), so the result is 28.
    return std::min(std::max(value, low + buttonRadius), std::max(low + buttonRadius, high - buttonRadius));
}
} // namespace

QPointF clamped(QPointF point, QRectF area)
{
    return {keepInside(point.x(), area.left(), area.right()), keepInside(point.y(), area.top(), area.bottom())};
}

MenuPlacement menuPlacement(QPointF buttonCenter, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    MenuPlacement placement;
    placement.width = std::min(w - 16, 280.0);
    placement.above = buttonCenter.y() > h / 2;
    const double space = placement.above ? buttonCenter.y() : h - buttonCenter.y();
    // With the button at y 300 in a height of 800 the menu opens downwards: space is 500,
    // maxHeight 456 and edge 336.
    placement.maxHeight = std::max(space - buttonRadius - 16, 120.0);
    double left = buttonCenter.x() < w / 2 ? buttonCenter.x() - buttonRadius
                                           : buttonCenter.x() + buttonRadius - placement.width;
    // The right margin is applied first and the left one last, so the left wins when both cannot
    // hold. In a width of 400 with the button at x 372, left goes from 120 to 112.
    left = std::min(left, w - placement.width - 8);
    placement.left = std::max(left, 8.0);
    placement.edge = placement.above ? buttonCenter.y() - buttonRadius - 8 : buttonCenter.y() + buttonRadius + 8;
    return placement;
}

} // namespace tavrin::quillon::overlayGeometry
