#pragma once

// The list lines of to-dos: the to-do list (a section per due bucket, the empty line, the
// "Done" fold of the twenty most recently done) and the to-do row the Today list shares. A
// row's key is the to-do's selection key, so its "Done"/"Reopen" action finds the to-do again.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Goals/Todo.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace tavrin {

class TodoStore;

namespace TodoRows {

inline constexpr qsizetype doneShown = 20;

// Mark (red when overdue, none when done), text, "due label · project", and "Done"/"Reopen".
ListRow row(const TodoStore& todos, const Todo& todo, const QDateTime& now);
// The done to-dos, most recently done first, at most twenty.
std::vector<Todo> doneRows(const std::vector<Todo>& todos);
// The list page's lines: the sections or the empty line, the "New To-Do…" line, what other
// features add (`added`), then the "Done" fold, with the done rows only while it is open.
std::vector<ListRow> listLines(const TodoStore& todos, const QDateTime& now, bool doneOpen,
                               std::vector<ListRow> added = {});
// The key of the "New To-Do…" line.
QString newTodoKey();
// The key of the "Done" fold's heading: a click on it folds or unfolds it.
QString doneFoldKey();
// The selection key of the first open to-do the list shows.
std::optional<QString> firstRoute(const TodoStore& todos, const QDateTime& now);
// The to-do a row key names, when it is still there.
std::optional<Todo> todoOfKey(const TodoStore& todos, const QString& key);

} // namespace TodoRows

} // namespace tavrin
