#pragma once

// What every to-do view and the reminder read of the list: which to-dos are open and in what
// order, their due bucket and short due label, the open ones grouped by bucket, and which are
// due or still to remind. Pure: the moment and the calendar come in as arguments.

#include "Tavrin/Goals/Todo.h"
#include "Tavrin/Goals/TodoBucket.h"
#include "common/LocalCalendar.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::Todos {

struct Group {
    TodoBucket bucket;
    std::vector<Todo> todos;

    bool operator==(const Group&) const = default;
};

// todos.json under the release bundle identifier, todos-<identifier>.json under any other
// ("unbundled" for a process without one), in the application's support folder.
QString filePath(const QString& bundleIdentifier);

// The open to-dos: dated before undated, earlier due first, then earlier created; ties keep
// the list's order.
std::vector<Todo> open(const std::vector<Todo>& todos);
// By the due day alone (done or not).
TodoBucket bucket(const Todo& todo, const QDateTime& now, const LocalCalendar& calendar);
// "Some time", "Today", "Overdue, Mon, Jan 5", "Mon, Jan 5".
QString dueLabel(const Todo& todo, const QDateTime& now, const LocalCalendar& calendar);
// One group per non-empty bucket, in bucket order, each in open order.
std::vector<Group> grouped(const std::vector<Todo>& todos, const QDateTime& now, const LocalCalendar& calendar);
// The open to-dos that are overdue or due today, in open order.
std::vector<Todo> due(const std::vector<Todo>& todos, const QDateTime& now, const LocalCalendar& calendar);
// The due to-dos no reminder has named yet; none before 08:00.
std::vector<Todo> toRemind(const std::vector<Todo>& todos, const QDateTime& now, const LocalCalendar& calendar);

// The to-do due `days` after the start of today (not after its old due day).
Todo rescheduled(Todo todo, int days, const QDateTime& now, const LocalCalendar& calendar);

// The mail page's route of the mail a to-do came from ("mail:read:<account>:<uid>"); none
// unless the reference is an account and a decimal uid.
std::optional<QString> mailRoute(const Todo& todo);

} // namespace tavrin::Todos
