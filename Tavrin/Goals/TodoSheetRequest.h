#pragma once

// Asks the main window for the to-do editor: a to-do with its current or prefilled values, and
// whether it is still new (not in the list yet). A fresh id per request, so that asking twice
// for the same to-do opens the editor anew.

#include "Tavrin/Goals/Todo.h"

#include <QUuid>

namespace tavrin {

struct TodoSheetRequest {
    QUuid id = QUuid::createUuid();
    Todo todo;
    bool isNew = false;

    bool operator==(const TodoSheetRequest&) const = default;
};

} // namespace tavrin
