/*
 * Draws a badge either as a filled square with a symbol or as a dashed outline, both with corners
 * in the same proportion to the side. The painter's state is saved and restored around each.
 */
#include "Tavrin/DesignKit/SymbolBadge.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin::SymbolBadge {

namespace {

double radiusOf(const QRectF& square)
{
    return square.width() * 0.28;
}

} // namespace

void paint(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = radiusOf(square);
    QPainterPath path;
    path.addRoundedRect(square, radius, radius);
    painter.fillPath(path, color);
    const double glyph = square.width() * 0.5;
    // The symbol's box is half the side plus one point all round: a side of 20 gives a box of 12,
    // from 4 to 16.
    const QRectF box(square.center() - QPointF(glyph / 2 + 1, glyph / 2 + 1), QSizeF(glyph + 2, glyph + 2));
    Icons::paint(painter, box, symbol, QColor(0, 0, 0, int(255 * 0.75)));
    painter.restore();
}

void paintOutline(QPainter& painter, const QRectF& square, const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = radiusOf(square);
    // The outline lies inside the bounds.
    QPen pen(Color::withOpacity(Color::secondary(palette), 0.6), 1.2);
    // Dash lengths count in pen widths, so dividing by 1.2 gives dashes of 2.5 points and gaps of
    // 2.
    pen.setDashPattern({2.5 / 1.2, 2.0 / 1.2});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square.adjusted(0.6, 0.6, -0.6, -0.6), radius, radius);
    painter.restore();
}

} // namespace tavrin::SymbolBadge
