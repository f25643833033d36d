#pragma once

// The help's three tabs in their order: the compass (search and what is still to discover), the
// chart (every feature by area, with the user's rank) and the logbook (what each release brought).
// Their raw texts name them outside the help, in the route that opens it.

#include "common/EnumText.h"

#include <QString>

#include <array>

namespace tavrin {

enum class PelorHelpTab { kompass, seekarte, logbuch };

template <>
struct EnumText<PelorHelpTab> {
    static constexpr std::pair<PelorHelpTab, const char*> values[] = {
        {PelorHelpTab::kompass, "Kompass"},
        {PelorHelpTab::seekarte, "Seekarte"},
        {PelorHelpTab::logbuch, "Logbuch"},
    };
};

namespace pelorHelpTabs {

constexpr std::array<PelorHelpTab, 3> all{PelorHelpTab::kompass, PelorHelpTab::seekarte, PelorHelpTab::logbuch};

// What the tab bar shows: "Compass", "Chart", "Logbook".
QString label(PelorHelpTab tab);
// The tab whose raw text, lower-cased, is `text` lower-cased; the compass when none is.
PelorHelpTab loosely(const QString& text);

} // namespace pelorHelpTabs

} // namespace tavrin
