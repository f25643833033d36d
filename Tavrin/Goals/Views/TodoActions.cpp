/*
 * Sets "done" to whether the to-do is open at the moment, so the same call closes an open one and
 * reopens a done one.
 */
#include "Tavrin/Goals/Views/TodoActions.h"

#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/TodoRows.h"

namespace tavrin::TodoActions {

bool toggleDone(TodoStore& todos, const QString& key)
{
    const std::optional<Todo> todo = TodoRows::todoOfKey(todos, key);
    if (!todo)
        return false;
    todos.setTodoDone(todo->id, todo->open());
    return true;
}

} // namespace tavrin::TodoActions
