/*
 * Plugs the to-dos into the main window: the list entry with its badge, the page for to-do routes,
 * the editor presenter, the bridge and the launch step for notifications. The store comes first,
 * since the other parts hold references to it. What is registered are mostly callbacks that build
 * widgets or count to-dos when called.
 */
#include "Tavrin/Goals/Views/TodoViews.h"

#include "Tavrin/Goals/GoalBadges.h"
#include "Tavrin/Goals/TodoBridge.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/Goals/Views/GoalSlices.h"
#include "Tavrin/Goals/Views/TodoList.h"
#include "Tavrin/Goals/Views/TodoPage.h"
#include "Tavrin/Goals/Views/TodoRows.h"
#include "Tavrin/Goals/Views/TodoSheetPresenter.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

// The number due (an alert when one is overdue), else the number open; unless the to-dos are not
// saved.
std::optional<SidebarHint> todosBadge(const TodoStore& todos, const QDateTime& now)
{
    if (todos.saveProblem())
        return SidebarHint::notSaved();
    goalBadges::Todos reading;
    for (const Todo& todo : Todos::due(todos.todos(), now, todos.calendar())) {
        ++reading.due;
        if (Todos::bucket(todo, now, todos.calendar()) == TodoBucket::Overdue)
            ++reading.overdue;
    }
    reading.open = qsizetype(Todos::open(todos.todos()).size());
    return goalBadges::todos(reading);
}

// The callbacks capture the registry and stores by reference, so these must outlive the entry.
MainListEntry todoListEntry(const MainRegistry& registry, TodoStore& todos)
{
    WibbeltStore& store = registry.store();
    MainListEntry entry;
    entry.section = SidebarSection::Today;
    entry.widget = [&registry, &store, &todos]() -> QWidget* {
        return new TodoList(store, todos, registry.lists().makeRowSections(MainList::Todos, nullptr));
    };
    entry.text = [&todos](const QDateTime& now) { return ListText{todosBadge(todos, now), std::nullopt}; };
    entry.rowCount = [&todos](const QDateTime&) { return qsizetype(Todos::open(todos.todos()).size()); };
    entry.headerActions = [&store, &todos] {
        return std::vector<HeaderAction>{
            HeaderAction::selecting(store, QStringLiteral("Calendar…"), MainRoute::of(RouteKind::Calendar)),
            {QStringLiteral("New To-Do…"), [&todos] { todos.newTodo(QString()); }}};
    };
    // The day is watched too because due and overdue counts shift at a new day without a change to
    // the to-dos.
    entry.watch.slice(&TodoStore::todosChanged).slice(&DayWatch::dayChanged);
    return entry;
}

} // namespace

void registerTodoViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    TodoStore& todos = attachTodos(registry);
    registry.bridge().add(todoBridge);
    // The returned reference can be dropped: the store owns the presenter.
    TodoSheetPresenter::of(todos);
    // The reminder of due to-dos posts on the desktop; the notification centre's router opens the
    // to-do list on a click.
    registry.steps().addLaunch([&todos](NotificationCenter& notifications) {
        todos.installNotifications(notifications);
        // The empty pointer means this step has no object of its own to hand back.
        return std::shared_ptr<void>();
    });
    registry.lists().add(MainList::Todos, todoListEntry(registry, todos));
    registry.pages().add(RouteKind::Todo, [&store, &todos](const QString& id) -> QWidget* {
        // Text that is not a UUID becomes a null id here.
        return new TodoPage(store, todos, QUuid::fromString(id));
    });
}

} // namespace tavrin
