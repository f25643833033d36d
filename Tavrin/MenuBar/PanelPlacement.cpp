/*
 * Places the tray panel beside its icon, then pushes it back inside the screen.
 */
#include "Tavrin/MenuBar/PanelPlacement.h"

#include <algorithm>

namespace tavrin::PanelPlacement {

QPoint topLeft(const QRect& icon, const QSize& panel, const QRect& screen)
{
    constexpr int gap = 4;
    if (!icon.isValid() || icon.isEmpty())
        return {screen.right() + 1 - panel.width() - gap, screen.top() + gap};
    int x = icon.center().x() - panel.width() / 2;
    const bool iconAtTop = icon.center().y() < screen.center().y();
    int y = iconAtTop ? icon.bottom() + 1 + gap : icon.top() - gap - panel.height();
    // QRect::right() is left + width - 1, hence the + 1. The max keeps the clamp's bounds in
    // order: a panel wider than the screen starts at its left edge.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - panel.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - panel.height()));
    return {x, y};
}

} // namespace tavrin::PanelPlacement
