#pragma once

// The six labels of the keypad's current page, the entries of a tile's detail page and the key
// the highlight moves to while it follows the attention. Computed afresh from the page state,
// the preferences and the facts on every call.

#include "Tavrin/Display/Keypad/N3Facts.h"
#include "Tavrin/Display/Keypad/N3Label.h"
#include "Tavrin/Display/Keypad/N3PageState.h"
#include "Tavrin/Display/Keypad/N3Preferences.h"

#include <optional>
#include <vector>

namespace tavrin::n3Labels {

struct DetailEntry {
    QString title;
    // "ses:…", "todo:…", "goal:…" or a project's id: what the key opens.
    QString target;
};

// Empty without facts (the store is gone).
std::vector<N3Label> labels(const N3PageState& page, const N3Preferences& prefs, const std::optional<N3Facts>& facts);
std::vector<DetailEntry> detailEntries(N3Tile tile, const N3Facts& facts);
// A waiting session pulls the highlight to the sessions tile, else a due to-do to the to-dos
// tile, else it rests on the focus tile; a tile not on the keypad is passed over.
std::optional<int> attention(const std::vector<N3Tile>& tiles, bool waiting, bool due);
// "12.3 GB", "0 B" or "—".
QString storageText(const N3Facts& facts);
// "87%" (cut toward zero) or "—".
QString limitText(const std::optional<double>& percent);

} // namespace tavrin::n3Labels
