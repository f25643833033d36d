/*
 * Draws each symbol from proportions of the shorter side of its box, except the storm, whose
 * shapes have fixed pixel sizes around a centre taken from the canvas. The functions keep no
 * state: the caller passes the painter, the area and the colour or phase, and the painter's
 * settings are saved and restored around the drawing.
 */
#include "HarniskRunApp/Views/ScreenGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace tavrin::runapp::glyphs {

void warningTriangle(QPainter& painter, const QRectF& box, const QBrush& fill)
{
    // Rounded corners: the outline stroked wide and joined round, merged with the triangle; the
    // triangle stands inside the box by half that stroke so that the rounding stays inside too.
    const double rounding = std::min(box.width(), box.height()) * 0.12;
    const QRectF inner = box.adjusted(rounding / 2, rounding / 2, -rounding / 2, -rounding / 2);
    // The triangle is 0.88 as high as wide, so the tighter direction sets the side. A box of 72 by
    // 64 gives a rounding of 7.68, an inner area of 64.32 by 56.32 and a side of 64.
    const double side = std::min(inner.width(), inner.height() / 0.88);
    const QRectF area(inner.center().x() - side / 2, inner.center().y() - side * 0.44, side, side * 0.88);
    QPainterPath triangle;
    triangle.moveTo(area.center().x(), area.top());
    triangle.lineTo(area.right(), area.bottom());
    triangle.lineTo(area.left(), area.bottom());
    triangle.closeSubpath();
    QPainterPathStroker stroker;
    stroker.setWidth(rounding);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroke alone is only a band along the outline; the union adds the interior and makes one
    // shape to cut the mark from.
    const QPainterPath shape = triangle.united(stroker.createStroke(triangle)).simplified();
    const double bar = side * 0.11;
    QPainterPath mark;
    // Measured from the apex in sides, the bar runs from 0.3 to 0.62 and the dot from about 0.67
    // to 0.81, which leaves a gap between them and keeps both above the base at 0.88.
    mark.addRoundedRect(QRectF(area.center().x() - bar / 2, area.top() + side * 0.3, bar, side * 0.32), bar / 2,
                        bar / 2);
    mark.addEllipse(QPointF(area.center().x(), area.top() + side * 0.74), bar * 0.62, bar * 0.62);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark is a hole, not a second colour: whatever lies behind the symbol shows through it.
    painter.fillPath(shape.subtracted(mark), fill);
    painter.restore();
}

void crossCircle(QPainter& painter, const QRectF& box, const QColor& color)
{
    const double side = std::min(box.width(), box.height());
    const double line = side * 0.07;
    // The pen is centred on the ellipse, so an inset of one line width leaves half a line free at
    // the edge. In a box of 48 the line is 3.36, the diameter 41.28 and the free edge 1.68.
    const QRectF circle(box.center().x() - side / 2 + line, box.center().y() - side / 2 + line, side - 2 * line,
                        side - 2 * line);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, line, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    const double arm = side * 0.17;
    const QPointF c = circle.center();
    painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    painter.restore();
}

void clockwiseArrow(QPainter& painter, const QRectF& box, const QColor& color)
{
    const double side = std::min(box.width(), box.height());
    const double line = side * 0.12;
    const double radius = side * 0.34;
    const QPointF centre = box.center();
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // From the upper right clockwise round to just short of the top, where the arrowhead points
    // on, to the right (Qt's angles run counter-clockwise, in sixteenths of a degree).
    constexpr double startDegrees = 45;
    constexpr double endDegrees = 100;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, line, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // A negative span runs clockwise: 360 - 55 gives 305 degrees, and 45 - 305 = -260 is the same
    // direction as 100.
    painter.drawArc(circle, int(startDegrees * 16), int(-(360 - (endDegrees - startDegrees)) * 16));
    const double end = endDegrees * std::numbers::pi / 180;
    // The sine is negated because the angles count upwards while the painter's y grows downwards.
    const QPointF at = centre + QPointF(radius * std::cos(end), -radius * std::sin(end));
    // At 100 degrees this is about (0.98, -0.17): to the right and slightly up. It stands at right
    // angles to outward, so the two serve as the arrowhead's axes.
    const QPointF ahead(std::sin(end), std::cos(end)); // the way clockwise motion goes here
    const QPointF outward(std::cos(end), -std::sin(end));
    const double head = side * 0.42;
    QPainterPath arrowhead;
    arrowhead.moveTo(at + ahead * head * 0.55);
    arrowhead.lineTo(at - ahead * head * 0.1 + outward * head * 0.42);
    arrowhead.lineTo(at - ahead * head * 0.1 - outward * head * 0.42);
    arrowhead.closeSubpath();
    // The round pen of the arc would otherwise widen the arrowhead by half a line all round.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(arrowhead);
    painter.restore();
}

double boltOpacity(double phase)
{
    return 0.6 + 0.4 * std::sin(phase);
}

void storm(QPainter& painter, const QSizeF& canvas, double phase)
{
    const double cx = 0.5 * canvas.width();
    const double cy = 0.4 * canvas.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.7f, 0.7f, 0.7f, 0.5f));
    // The ellipses are filled one by one, so the half-transparent grey grows denser where they
    // overlap.
    painter.drawEllipse(QRectF(cx - 60, cy - 30, 120, 60));
    painter.drawEllipse(QRectF(cx - 70, cy - 15, 50, 50));
    painter.drawEllipse(QRectF(cx + 20, cy - 20, 55, 55));
    // The lower edge of the main ellipse, where the bolt begins. On a canvas of 200 by 160 the
    // centre is (100, 64), so the bolt runs from y 94 to 139.
    const double y0 = cy + 30;
    QPainterPath bolt;
    bolt.moveTo(cx - 5, y0);
    bolt.lineTo(cx + 8, y0 + 20);
    bolt.lineTo(cx, y0 + 20);
    bolt.lineTo(cx + 5, y0 + 45);
    bolt.lineTo(cx - 8, y0 + 22);
    bolt.lineTo(cx, y0 + 22);
    bolt.closeSubpath();
    QColor yellow = QColor::fromRgbF(1.0f, 0.8f, 0.0f);
    yellow.setAlphaF(float(boltOpacity(phase)));
    painter.fillPath(bolt, yellow);
    painter.restore();
}

} // namespace tavrin::runapp::glyphs
