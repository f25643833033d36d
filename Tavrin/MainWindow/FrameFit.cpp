#include "Tavrin/MainWindow/FrameFit.h"

#include <algorithm>

namespace tavrin::frameFit {

QRect fitted(const QRect& frame, const QMargins& margins, const QRect& available, const QSize& least)
{
    const QSize room = available.size().shrunkBy(margins);
    const QSize inner = frame.size().shrunkBy(margins).boundedTo(room).expandedTo(least);
    QRect placed(frame.topLeft(), inner.grownBy(margins));
    // Back inside from the right and the bottom first, so that a frame larger than the area
    // keeps its top left corner (the title bar and the sidebar) on it.
    placed.moveRight(std::min(placed.right(), available.right()));
    placed.moveBottom(std::min(placed.bottom(), available.bottom()));
    placed.moveLeft(std::max(placed.left(), available.left()));
    placed.moveTop(std::max(placed.top(), available.top()));
    return placed;
}

} // namespace tavrin::frameFit
