#pragma once

// What the sidebar and the list column show of a list besides its rows, read together by the
// feature that owns the list: its badge and its live subtitle.

#include "Tavrin/MainWindow/SidebarHint.h"

#include <QString>

#include <optional>

namespace tavrin {

struct ListText {
    std::optional<SidebarHint> badge; // absent: no badge
    std::optional<QString> subtitle; // absent: the catalogue's subtitle

    bool operator==(const ListText&) const = default;
};

} // namespace tavrin
