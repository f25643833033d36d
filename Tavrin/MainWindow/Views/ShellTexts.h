#pragma once

// Where the sidebar and the list column take a list's badge and live subtitle from. Until the
// store's derived texts are attached, a list has no badge and its catalogue subtitle.

#include "Tavrin/Store/MainList.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

struct ShellBadge {
    QString text;
    bool alert = false;
};

struct ShellTexts {
    std::function<std::optional<ShellBadge>(MainList)> hint = [](MainList) { return std::optional<ShellBadge>(); };
    std::function<QString(MainList)> subtitle = [](MainList list) { return mainLists::subtitle(list); };
};

} // namespace tavrin
