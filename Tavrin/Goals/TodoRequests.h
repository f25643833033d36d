#pragma once

// What other features ask of the to-dos: the to-do editor shown on a to-do they propose (a mail
// made a to-do). The to-dos' slice answers; what the to-dos hold they read from the read model
// (ReadModel/TodoReading.h).

#include "Tavrin/Goals/TodoSheetRequest.h"

#include <optional>

namespace tavrin {

class WibbeltStore;

class TodoRequests {
public:
    // The to-dos' requests; nullptr while no to-dos are attached.
    static TodoRequests* of(WibbeltStore& store);

    // The editor is shown while a request is set; the list changes only when it saves.
    virtual void setTodoSheet(std::optional<TodoSheetRequest> request) = 0;

protected:
    TodoRequests() = default;
    ~TodoRequests() = default;
    TodoRequests(const TodoRequests&) = default;
    TodoRequests& operator=(const TodoRequests&) = default;
};

} // namespace tavrin
