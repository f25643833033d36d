/*
 * Maps a quick action to its wording and to its index in the fixed order: today gives 2.
 */
#include "Tavrin/Display/Keypad/N3Quick.h"

namespace tavrin::n3Quicks {

QString title(N3Quick quick)
{
    switch (quick) {
    case N3Quick::cleanup:
        return QStringLiteral("Clean up storage");
    case N3Quick::trmnl:
        return QStringLiteral("Send to TRMNL");
    case N3Quick::today:
        return QStringLiteral("Open Today");
    }
    return {};
}

int position(N3Quick quick)
{
    for (int i = 0; i < int(all.size()); ++i)
        if (all[std::size_t(i)] == quick)
            return i;
    // Reached just for a value missing from `all`, which then shares cleanup's place.
    return 0;
}

} // namespace tavrin::n3Quicks
