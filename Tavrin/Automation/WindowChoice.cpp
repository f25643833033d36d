/*
 * Looks first for a qualifying key window, then finds both fallbacks in a single pass that skips
 * hidden windows.
 */
#include "Tavrin/Automation/WindowChoice.h"

namespace tavrin::WindowChoice {

std::optional<size_t> choose(const std::vector<Candidate>& windows)
{
    for (size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].key && windows[i].visible && windows[i].area >= largeArea)
            return i;
    }
    std::optional<size_t> newestLarge;
    std::optional<size_t> largest;
    for (size_t i = 0; i < windows.size(); ++i) {
        const Candidate& window = windows[i];
        if (!window.visible)
            continue;
        // The limit is inclusive: 300 by 200 is 60000 and counts as large.
        if (window.area >= largeArea && (!newestLarge || window.number > windows[*newestLarge].number))
            newestLarge = i;
        if (!largest || window.area > windows[*largest].area)
            largest = i;
    }
    // Newer beats bigger among large windows: 70000 made later wins over 90000.
    return newestLarge ? newestLarge : largest;
}

} // namespace tavrin::WindowChoice
