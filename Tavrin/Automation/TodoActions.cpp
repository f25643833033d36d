// The to-dos' actions of WibbeltActionProvider: adding and ticking a to-do (test bundle only)
// and opening the editor for a new one, through the to-do store's own operations.

#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

const QString noTodos = QStringLiteral("to-dos are not kept here");

} // namespace

ActionResult WibbeltActionProvider::todoAdd(const Parameters& parameters)
{
    TodoStore* todos = m_store.findSlice<TodoStore>();
    if (!todos)
        return ActionResult::failed(noTodos);
    const std::optional<QString> text = ActionParameters::text(parameters, u"text"_qs);
    if (!text)
        return ActionResult::failed(u"todoAdd needs the rovivotest bundle and text"_qs);
    const QDateTime now = todos->now();
    Todo todo;
    todo.text = *text;
    if (const auto days = ActionParameters::wholeNumber(ActionParameters::text(parameters, u"days"_qs)))
        todo.due = todos->calendar().addDays(todos->calendar().startOfDay(now), *days);
    todo.mail = ActionParameters::text(parameters, u"mail"_qs);
    todo.createdAt = now;
    const QUuid id = todo.id;
    todos->saveTodo(std::move(todo));
    return ActionResult::ok(id.toString(QUuid::WithoutBraces));
}

ActionResult WibbeltActionProvider::todoDone(const Parameters& parameters)
{
    TodoStore* todos = m_store.findSlice<TodoStore>();
    if (!todos)
        return ActionResult::failed(noTodos);
    const std::optional<QUuid> id = ActionParameters::uuid(ActionParameters::text(parameters, u"id"_qs));
    if (!id)
        return ActionResult::failed(u"todoDone needs the rovivotest bundle and id"_qs);
    // An id that names no to-do still answers with the open count.
    if (todos->todo(*id))
        todos->setTodoDone(*id, true);
    return ActionResult::ok(QString::number(Todos::open(todos->todos()).size()) + u" open"_qs);
}

ActionResult WibbeltActionProvider::todoSheet(const Parameters& parameters)
{
    TodoStore* todos = m_store.findSlice<TodoStore>();
    if (!todos)
        return ActionResult::failed(noTodos);
    todos->newTodo(ActionParameters::text(parameters, u"text"_qs).value_or(QString()));
    return ActionResult::ok(u"shown"_qs);
}

} // namespace tavrin
