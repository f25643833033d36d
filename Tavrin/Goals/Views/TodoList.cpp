#include "Tavrin/Goals/Views/TodoList.h"

#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/TodoActions.h"
#include "Tavrin/Goals/Views/TodoRows.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

const QString doneFoldPreference = QStringLiteral("fold.todos.done");

} // namespace

TodoList::TodoList(WibbeltStore& store, TodoStore& todos, QWidget* parent)
    : SelectingList(store, parent), m_todos(todos)
{
    setObjectName(QStringLiteral("todoList"));
    connect(&todos, &TodoStore::todosChanged, this, &TodoList::refresh);
    DayWatch::follow(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &TodoList::storeChanged);
    connect(this, &RowListView::actionChosen, this, [this](const QString& key, const QString&) {
        if (key == TodoRows::newTodoKey())
            m_todos.newTodo(QString()); // due at the start of tomorrow
        else
            TodoActions::toggleDone(m_todos, key);
    });
    connect(this, &QAbstractItemView::clicked, this, &TodoList::clickedLine);
    refresh();
}

void TodoList::refresh()
{
    const QDateTime now = m_todos.now();
    rows().setRows(TodoRows::listLines(m_todos, now, FoldingSection::storedOpen(doneFoldPreference, false)));
    setFirstRoute(TodoRows::firstRoute(m_todos, now));
    showSelection(store().state().mainSelection);
}

void TodoList::toggleDone()
{
    ViewState::store(doneFoldPreference, !FoldingSection::storedOpen(doneFoldPreference, false));
    refresh();
}

void TodoList::clickedLine(const QModelIndex& index)
{
    if (index.data(RowListModel::KeyRole).toString() == TodoRows::doneFoldKey())
        toggleDone();
}

void TodoList::storeChanged(StoreAspects aspects)
{
    if (aspects.testFlag(StoreAspect::Projects))
        refresh(); // the project names in the subtitles
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
