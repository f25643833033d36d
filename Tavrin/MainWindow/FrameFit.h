#pragma once

// Where a window goes so that the whole of it, the frame the window manager draws around it
// included, stands inside the screen's available area: no larger than that area leaves room
// for, never smaller than the window's least size, and moved only as far as needed.

#include <QMargins>
#include <QRect>
#include <QSize>

namespace tavrin::frameFit {

// The frame's new place and size; `frame` where it already fits. `margins`: how far the frame
// reaches beyond the window's own area on each side.
QRect fitted(const QRect& frame, const QMargins& margins, const QRect& available, const QSize& least);

} // namespace tavrin::frameFit
