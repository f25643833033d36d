#pragma once

// What the keypad shows and how it answers: the open page, the highlighted key, the quick
// action chosen and the overlays over the page (the choice of a quick action, the short
// confirmation of the follow toggle). Lives in the bridge and survives the helper's restarts.

#include "Tavrin/Display/Keypad/N3Quick.h"
#include "Tavrin/Display/Keypad/N3Tile.h"

#include <QString>

#include <optional>

namespace tavrin {

struct N3PageState {
    // Highlighted key, 0 to 5.
    int selected = 0;
    // The tile whose detail page is open; none: the overview.
    std::optional<N3Tile> view;
    N3Quick quick = N3Quick::cleanup;
    bool choosingAction = false;
    bool followsAttention = true;
    QString lastControl = QStringLiteral("No input yet");
    // The open page shows "ITEM n" in place of names.
    bool hideDetails = false;
    // Set while the confirmation of the follow toggle shows: the new value of following.
    std::optional<bool> feedbackMode;

    bool operator==(const N3PageState&) const = default;
};

} // namespace tavrin
