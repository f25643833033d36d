#pragma once

// What other features read of the to-dos: the open ones with the day each is due, and the mails
// the to-dos were made from. The to-dos' slice provides it while it lives; without it there is
// no to-do.

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

struct OpenTodo {
    QString text;
    // "Today", "Some time", "Overdue, " and the day, or the day.
    QString due;
    // The project folder's path.
    std::optional<QString> project;
    bool operator==(const OpenTodo&) const = default;
};

class TodoReading {
public:
    // In the list's open order, each due label as at `now` in the to-dos' calendar.
    virtual std::vector<OpenTodo> openTodos(const QDateTime& now) const = 0;
    // The mails ("<account>:<uid>") that a to-do, open or done, was made from.
    virtual QSet<QString> mailsTaken() const = 0;
    // Calls `changed` after each change of the to-dos, as long as `context` lives.
    virtual void watchTodos(QObject* context, std::function<void()> changed) const = 0;

protected:
    TodoReading() = default;
    ~TodoReading() = default;
    TodoReading(const TodoReading&) = default;
    TodoReading& operator=(const TodoReading&) = default;
};

} // namespace tavrin
