#pragma once

// Every font of the interface comes from bfont(), scaled by the interface text size. A window
// root carries the scale (Typography::apply) and everything below it reads it from there, the
// way a setting flows down a view tree; a widget outside such a root sees the scale 1.0.
// Design sizes are logical pixels, as the paddings beside them are: a 13 at scale 1 is a 13 px
// font at any screen density (a point size would grow with the screen's dots per inch).

#include "Tavrin/DesignKit/FontDesign.h"
#include "Tavrin/DesignKit/TextStyle.h"

#include <QEvent>
#include <QFont>

class QWidget;

namespace tavrin {

namespace Typography {

// size × scale rounded once to a whole pixel, halves away from zero (11 at 1.15 → 13).
int scaledPixelSize(double size, double scale);
// The same font at `factor` times its size, whether it is set in pixels or in points (a font
// inherited from outside any window root).
QFont resized(QFont font, double factor);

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

// The one font function of the views: a size in pixels at scale 1, or a text style.
QFont bfont(const QWidget* context, double size, QFont::Weight weight = QFont::Normal,
            FontDesign design = FontDesign::standard);
QFont bfont(const QWidget* context, TextStyle style, bool monospaced = false);

} // namespace tavrin
