#pragma once

// Every font of the interface comes from bfont(), scaled by the interface text size. A window
// root carries the scale (Typography::apply) and everything below it reads it from there, the
// way a setting flows down a view tree; a widget outside such a root sees the scale 1.0.

#include "Tavrin/DesignKit/FontDesign.h"
#include "Tavrin/DesignKit/TextStyle.h"

#include <QEvent>
#include <QFont>

class QWidget;

namespace tavrin {

namespace Typography {

// size × scale rounded once to a whole point, halves away from zero (11 at 1.15 → 13).
int scaledPointSize(double size, double scale);

// The fonts at an explicit scale.
QFont font(double size, QFont::Weight weight, FontDesign design, double scale);
QFont font(TextStyle style, bool monospaced, double scale);

// Makes `root` a window root with this scale: its own font becomes the scaled body style, and
// it and every widget below it receive scaleChangedEvent() so that they set their fonts again.
void apply(QWidget* root, double scale);
// The same with the stored interface text size, for every window root there is.
void applyStoredScaleEverywhere();
// The scale of the nearest window root above (or at) `widget`; 1.0 when there is none.
double scaleOf(const QWidget* widget);
// Sent to the widgets below a root whose scale changed.
QEvent::Type scaleChangedEvent();

} // namespace Typography

// The one font function of the views: a size in points at scale 1, or a text style.
QFont bfont(const QWidget* context, double size, QFont::Weight weight = QFont::Normal,
            FontDesign design = FontDesign::standard);
QFont bfont(const QWidget* context, TextStyle style, bool monospaced = false);

} // namespace tavrin
