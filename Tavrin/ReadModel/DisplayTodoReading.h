#pragma once

// The open to-dos as the e-ink display and the keypad list them: the to-dos' slice provides it
// while it lives; without it there is no to-do.

#include "Tavrin/ReadModel/DisplayRecords.h"

#include <QDateTime>

#include <vector>

namespace tavrin {

class DisplayTodoReading {
public:
    // The open to-dos in open order.
    virtual std::vector<DisplayTodo> openTodos() const = 0;
    // The open to-dos overdue or due on the day of `now`.
    virtual std::vector<DisplayTodo> dueTodos(const QDateTime& now) const = 0;

protected:
    DisplayTodoReading() = default;
    ~DisplayTodoReading() = default;
    DisplayTodoReading(const DisplayTodoReading&) = default;
    DisplayTodoReading& operator=(const DisplayTodoReading&) = default;
};

} // namespace tavrin
