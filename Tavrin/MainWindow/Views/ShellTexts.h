#pragma once

// Where the sidebar and the list column take a list's badge and live subtitle from. Until the
// store's derived texts are attached, a list has no badge and its catalogue subtitle.

#include "Tavrin/Store/MainList.h"

#include <QString>

#include <functional>
#include <optional>

class QDateTime;

namespace tavrin {

struct ShellBadge {
    QString text;
    bool alert = false;
};

struct ShellTexts {
    // Run once before a redraw asks for badges and subtitles, so that they share one reading.
    std::function<void()> prepare = [] {};
    std::function<std::optional<ShellBadge>(MainList)> hint = [](MainList) { return std::optional<ShellBadge>(); };
    std::function<QString(MainList)> subtitle = [](MainList list) { return mainLists::subtitle(list); };
};

class WibbeltStore;

// The badges and subtitles drawn from the store and its attached slices (the steering rows when
// that slice is attached), at the time `now` gives.
ShellTexts storeTexts(WibbeltStore& store, std::function<QDateTime()> now);

} // namespace tavrin
