#pragma once

// What the keypad makes the rest of the application do: open the main window on a list page
// (with a selection text) or on a project's page, and send the display one push. Filled by the
// registration; an empty hook does nothing.

#include "Tavrin/Store/MainList.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace tavrin {

struct N3Opener {
    std::function<void(MainList, std::optional<QString>)> openList;
    std::function<void(const QUuid&)> openProject;
    std::function<void()> sendToDisplay;
};

} // namespace tavrin
