#pragma once

// What a to-do row's action does, wherever the row is listed (the to-do list, Today).

#include <QString>

namespace tavrin {

class TodoStore;

namespace TodoActions {

// "Done" on an open to-do marks it done, "Reopen" on a done one opens it again; a key that
// names no listed to-do does nothing. True when the key named a to-do.
bool toggleDone(TodoStore& todos, const QString& key);

} // namespace TodoActions

} // namespace tavrin
