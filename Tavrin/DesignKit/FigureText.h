#pragma once

// A figure (an amount, a count) set with digits of one width, the font's widest: figures stacked
// in a list line up digit under digit whatever the font's own digits do. Other characters keep
// their own advance.

#include <QString>

class QFontMetrics;
class QPainter;
class QRect;

namespace tavrin::FigureText {

// The width `text` takes so set, in pixels.
int width(const QFontMetrics& metrics, const QString& text);
// Draws `text` so set in the painter's font and pen, vertically centred in `rect` and against its
// right edge.
void paintRight(QPainter& painter, const QRect& rect, const QString& text);

} // namespace tavrin::FigureText
