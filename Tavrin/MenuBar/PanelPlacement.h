#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tavrin::PanelPlacement {

// The top-left corner of the tray panel: centred under the icon when the icon sits in the
// upper half of the screen, above it otherwise, and kept inside the screen's free area. With
// no icon geometry (a tray that does not tell), the panel goes to the screen's top-right corner.
QPoint topLeft(const QRect& icon, const QSize& panel, const QRect& screen);

} // namespace tavrin::PanelPlacement
