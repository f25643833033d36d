/*
 * Answers other features' questions about to-dos from the store's current list, keeping no copy of
 * its own.
 */
#include "Tavrin/Goals/TodoFacts.h"

#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"

namespace tavrin {

std::vector<OpenTodo> TodoFacts::openTodos(const QDateTime& now) const
{
    std::vector<OpenTodo> open;
    for (const Todo& todo : Todos::open(m_todos.todos()))
        open.push_back({todo.text, Todos::dueLabel(todo, now, m_todos.calendar()), todo.project});
    return open;
}

// Done to-dos count too, so a mail stays taken after its to-do is ticked.
QSet<QString> TodoFacts::mailsTaken() const
{
    QSet<QString> taken;
    for (const Todo& todo : m_todos.todos())
        if (todo.mail)
            taken.insert(*todo.mail);
    return taken;
}

// The connection ends when the context object is destroyed.
void TodoFacts::watchTodos(QObject* context, std::function<void()> changed) const
{
    QObject::connect(&m_todos, &TodoStore::todosChanged, context, std::move(changed));
}

} // namespace tavrin
