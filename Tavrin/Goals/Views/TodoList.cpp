/*
 * Shows the to-dos in one list with the lines of the sections it is given. refresh() gathers the
 * sections' lines, the to-dos and the stored fold state and sets the rows anew; it runs when the
 * to-dos, a section, the project names or the day change. Actions and clicks are offered to the
 * sections first, and what none of them takes is handled as the list's own.
 */
#include "Tavrin/Goals/Views/TodoList.h"

#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Views/TodoActions.h"
#include "Tavrin/Goals/Views/TodoRows.h"
#include "Tavrin/MainWindow/Views/ListRowSection.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

const QString doneFoldPreference = QStringLiteral("fold.todos.done");

} // namespace

TodoList::TodoList(WibbeltStore& store, TodoStore& todos, std::vector<ListRowSection*> sections, QWidget* parent)
    : SelectingList(store, parent), m_todos(todos), m_sections(std::move(sections))
{
    setObjectName(QStringLiteral("todoList"));
    connect(&todos, &TodoStore::todosChanged, this, &TodoList::refresh);
    DayWatch::follow(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &TodoList::storeChanged);
    for (ListRowSection* section : m_sections) {
        // The list becomes the sections' parent and so destroys them with itself; the caller must
        // not delete them.
        section->setParent(this);
        connect(section, &ListRowSection::changed, this, &TodoList::refresh);
    }
    connect(this, &RowListView::actionChosen, this, &TodoList::chosen);
    connect(this, &QAbstractItemView::clicked, this, &TodoList::clickedLine);
    refresh();
    markRowsShowOnly(); // a row shows its to-do; the done fold opens and shuts
}

void TodoList::chosen(const QString& key, const QString& action)
{
    // The sections are asked in the order given and the first to take the key ends the search, so
    // the order decides if two would take it.
    for (ListRowSection* section : m_sections)
        if (section->act(key, action))
            return;
    if (key == TodoRows::newTodoKey())
        m_todos.newTodo(QString()); // due at the start of tomorrow
    else
        TodoActions::toggleDone(m_todos, key);
}

void TodoList::showEvent(QShowEvent* event)
{
    // The base class handles the event first; the sections are then told, on each showing and not
    // just the first.
    SelectingList::showEvent(event);
    for (ListRowSection* section : m_sections)
        section->shown();
}

void TodoList::refresh()
{
    const QDateTime now = m_todos.now();
    std::vector<ListRow> added;
    for (const ListRowSection* section : m_sections) {
        std::vector<ListRow> lines = section->lines();
        std::move(lines.begin(), lines.end(), std::back_inserter(added));
    }
    // The done fold counts as shut as long as nothing is stored for it.
    rows().setRows(
        TodoRows::listLines(m_todos, now, FoldingSection::storedOpen(doneFoldPreference, false), std::move(added)));
    setFirstRoute(TodoRows::firstRoute(m_todos, now));
    showSelection(store().state().mainSelection);
}

void TodoList::toggleDone()
{
    // The fold state is kept in the preference alone, and refresh() reads it from there, so it has
    // to be stored first. With nothing stored, the first click stores "open" and the second
    // "shut".
    ViewState::store(doneFoldPreference, !FoldingSection::storedOpen(doneFoldPreference, false));
    refresh();
}

void TodoList::clickedLine(const QModelIndex& index)
{
    const QString key = index.data(RowListModel::KeyRole).toString();
    for (ListRowSection* section : m_sections)
        if (section->clicked(key))
            return;
    if (key == TodoRows::doneFoldKey())
        toggleDone();
}

void TodoList::storeChanged(StoreAspects aspects)
{
    // One change can carry both aspects, so they are tested separately; the rows are brought up to
    // date before the selection is followed.
    if (aspects.testFlag(StoreAspect::Projects))
        refresh(); // the project names in the subtitles
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

} // namespace tavrin
