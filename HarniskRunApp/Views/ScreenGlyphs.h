#pragma once

// The symbols of the release error screens, drawn as paths so that the kit needs no icon font:
// the filled warning triangle, the crossed circle, the clockwise arrow, and the storm cloud.

#include <QBrush>
#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tavrin::runapp::glyphs {

// A triangle with the exclamation mark cut out, filled with `fill`, fitted into `box`.
void warningTriangle(QPainter& painter, const QRectF& box, const QBrush& fill);
// A circle outline with a cross inside.
void crossCircle(QPainter& painter, const QRectF& box, const QColor& color);
// An open circle of about 300 degrees whose end carries an arrowhead, turning clockwise.
void clockwiseArrow(QPainter& painter, const QRectF& box, const QColor& color);
// Three half-transparent grey ellipses of a cloud and a yellow bolt below it whose opacity
// follows `phase`: 0.6 + 0.4 sin(phase). The cloud's centre lies at half the width and 0.4 of
// the height of `canvas`.
void storm(QPainter& painter, const QSizeF& canvas, double phase);
// The bolt's opacity at `phase`.
double boltOpacity(double phase);

} // namespace tavrin::runapp::glyphs
