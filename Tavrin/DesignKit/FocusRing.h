#pragma once

// Keyboard focus on the kit's painted buttons and rows: a ring in the palette's highlight,
// drawn while the focus came from the keyboard (Tab, a shortcut), the way the platform's own
// buttons show it. A click that gives a row focus rings nothing.

#include <QColor>
#include <QRectF>

class QPainter;
class QPalette;
class QWidget;

namespace tavrin::FocusRing {

// Follows how `widget` gets its focus, so that shown() can tell the keyboard from a click;
// called once by the widget's constructor.
void track(QWidget* widget);
// True while `widget` has the focus and it came from the keyboard.
bool shown(const QWidget* widget);
// The ring's colour on an ordinary background.
QColor colour(const QPalette& palette);
// A two-pixel ring just inside `bounds`.
void paint(QPainter& painter, const QRectF& bounds, double radius, const QColor& colour);

} // namespace tavrin::FocusRing
