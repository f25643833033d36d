/*
 * Offers three to-do actions and two counts to the automation bridge. Each action is a plain
 * function over the to-do store; a shared wrapper looks that store up when the action runs and
 * fails with one fixed text when it is absent. Changes go through the store's own operations, so
 * they are written to the file and announced to the views like a change made by hand.
 */
#include "Tavrin/Goals/TodoBridge.h"

#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"

namespace tavrin::TodoBridge {

namespace {

using Parameters = BridgeAction::Parameters;
namespace text = SnapshotText;

const QString noTodos = QStringLiteral("to-dos are not kept here");
// Each answers outside the test bundle as it answers without its parameter.
const QString todoAddRefusal = QStringLiteral("todoAdd needs the rovivotest bundle and text");
const QString todoDoneRefusal = QStringLiteral("todoDone needs the rovivotest bundle and id");

ActionResult todoAdd(TodoStore& todos, const Parameters& parameters)
{
    const std::optional<QString> text = ActionParameters::text(parameters, QStringLiteral("text"));
    if (!text)
        return ActionResult::failed(todoAddRefusal);
    const QDateTime now = todos.now();
    Todo todo;
    todo.text = *text;
    if (const auto days = ActionParameters::wholeNumber(ActionParameters::text(parameters, QStringLiteral("days"))))
        todo.due = todos.calendar().addDays(todos.calendar().startOfDay(now), *days);
    todo.mail = ActionParameters::text(parameters, QStringLiteral("mail"));
    todo.createdAt = now;
    // Taken before the to-do is moved into the store, since the answer needs it afterwards.
    const QUuid id = todo.id;
    // A to-do that is only in memory is lost at the next start: the caller must know.
    if (const Result<void> saved = todos.saveTodo(std::move(todo)); !saved)
        return ActionResult::failed(statusText::notSavedPhrase(QStringLiteral("To-do"), saved.error()));
    return ActionResult::ok(id.toString(QUuid::WithoutBraces));
}

ActionResult todoDone(TodoStore& todos, const Parameters& parameters)
{
    const std::optional<QUuid> id = ActionParameters::uuid(ActionParameters::text(parameters, QStringLiteral("id")));
    if (!id)
        return ActionResult::failed(todoDoneRefusal);
    // An id that names no to-do still answers with the open count.
    if (todos.todo(*id))
        todos.setTodoDone(*id, true);
    // Counted after the change: with three open to-dos, ticking one of them answers "2 open",
    // while an unknown id answers "3 open".
    return ActionResult::ok(QString::number(Todos::open(todos.todos()).size()) + QStringLiteral(" open"));
}

// Only sets the request for the editor. The list and the file stay as they are until the user
// saves there, which is why the action is registered as one that reads. Without text the editor
// starts empty.
ActionResult todoSheet(TodoStore& todos, const Parameters& parameters)
{
    todos.newTodo(ActionParameters::text(parameters, QStringLiteral("text")).value_or(QString()));
    return ActionResult::ok(QStringLiteral("shown"));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The actions keep this pointer, so the store must outlive them.
    WibbeltStore* reached = &store;
    auto now = [reached](ActionClass actionClass, ActionResult (*run)(TodoStore&, const Parameters&),
                         QString refusal = {}) {
        return BridgeAction::now(
            actionClass,
            [reached, run](const Parameters& parameters) {
                // Looked up at every call and not when the actions are made, so they follow the
                // to-do store being attached or gone.
                TodoStore* todos = reached->findSlice<TodoStore>();
                return todos ? run(*todos, parameters) : ActionResult::failed(noTodos);
            },
            std::move(refusal));
    };
    // A to-do is the user's own text.
    return {{QStringLiteral("todoAdd"), now(ActionClass::changesData, todoAdd, todoAddRefusal)},
            {QStringLiteral("todoDone"), now(ActionClass::changesData, todoDone, todoDoneRefusal)},
            {QStringLiteral("todoSheet"), now(ActionClass::reads, todoSheet)}};
}

// Without a to-do store both keys stay out of the snapshot, which tells "no to-dos kept here" from
// a count of zero.
void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime& now)
{
    const auto* todos = store.findSlice<TodoStore>();
    if (!todos)
        return;
    snapshot[QStringLiteral("todos.open")] = text::number(qint64(Todos::open(todos->todos()).size()));
    snapshot[QStringLiteral("todos.due")] = text::number(
        qint64(Todos::due(todos->todos(), now, todos->calendar()).size()));
}

} // namespace

} // namespace tavrin::TodoBridge

namespace tavrin {

const BridgeFeature todoBridge{&TodoBridge::all, &TodoBridge::writeKeys};

} // namespace tavrin
