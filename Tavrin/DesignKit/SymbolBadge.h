#pragma once

// A small rounded square of a colour with a symbol on it, in dark ink, or where there is nothing
// to show yet the same square as a dashed outline: the mark of a row, the glyph of a state. Its
// side is plain points, not scaled.

#include <QColor>
#include <QString>

class QPainter;
class QPalette;
class QRectF;

namespace tavrin::SymbolBadge {

void paint(QPainter& painter, const QRectF& square, const QString& symbol, const QColor& color);
// The dashed outline, inside `square`, in the palette's quiet text colour.
void paintOutline(QPainter& painter, const QRectF& square, const QPalette& palette);

} // namespace tavrin::SymbolBadge
