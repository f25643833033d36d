#pragma once

// What the goals calendar shows of an open to-do: the to-dos' side of the store hands these in.

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct CalendarTodo {
    QUuid id;
    QString text;
    std::optional<QDateTime> due; // none: listed beside the grid, never in it

    bool operator==(const CalendarTodo&) const = default;
};

} // namespace tavrin
