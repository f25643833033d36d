/*
 * Shows one to-do and keeps it current by reading it afresh from the store by id on each refresh,
 * so no copy of the to-do is kept between calls. A refresh first makes sure the right frame stands
 * in the outer slot, then fills its title lines, actions and detail lines. Each slot is given a
 * string that sums up its content, and the helpers report whether something differed, which
 * decides if updated() goes out. Buttons and the shortcut look the to-do up again when they fire,
 * then act through the stores.
 */
#include "Tavrin/Goals/Views/TodoPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/TodoStore.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/Goals/Views/DetailParts.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/MailSource.h"
#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/PlatformText.h"

#include <QBoxLayout>
#include <QShortcut>

#include <map>

namespace tavrin {

TodoPage::TodoPage(WibbeltStore& store, TodoStore& todos, QUuid id, QWidget* parent)
    : QWidget(parent), m_store(store), m_todos(todos), m_id(id), m_frame(new PartSlot(this))
{
    setObjectName(QStringLiteral("todoPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    connect(&todos, &TodoStore::todosChanged, this, &TodoPage::refresh);
    // The due label is worded relative to today, so a new day can change it although the to-do
    // itself did not.
    DayWatch::follow(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::projectsChanged, this, &TodoPage::projectsChanged);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            refresh();
    });
    // Done or Reopen from the keyboard, as the page's first button.
    auto* done = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    // Passing open() as the new done state makes this a toggle: an open to-do becomes done, a done
    // one is reopened. Key_Return is the main Return key; the keypad's Enter is a different key in
    // Qt.
    connect(done, &QShortcut::activated, this,
            [this] { withTodo([this](const Todo& todo) { m_todos.setTodoDone(todo.id, todo.open()); }); });
    refresh();
}

// Reads the to-do afresh, since its project may have changed since the last refresh. Changes to
// other projects' rows are ignored, as nothing on this page depends on them.
void TodoPage::projectsChanged(const ProjectRows& rows)
{
    const std::optional<Todo> todo = m_todos.todo(m_id);
    if (todo && todo->project && rows.touchesPath(*todo->project))
        refresh();
}

void TodoPage::refresh()
{
    const std::optional<Todo> todo = m_todos.todo(m_id);
    bool changed = m_frame->put(todo ? QStringLiteral("todo") : QStringLiteral("gone"), [this, &todo]() -> QWidget* {
        if (todo)
            return todoFrame();
        return PartSlot::atTop(
            new DetailPage(QString(), QStringLiteral("This to-do is gone"), std::nullopt, new QWidget));
    });
    // The call stands left of the || on purpose: with `changed` first, a freshly built frame would
    // short-circuit and stay unfilled. The helpers below keep the same order.
    if (todo)
        changed = showTodo(*todo) || changed;
    if (changed)
        Q_EMIT updated();
}

// Builds only the empty skeleton and remembers its parts; showTodo supplies all text. The slots
// are added in reading order: note, project, mail.
QWidget* TodoPage::todoFrame()
{
    auto* content = new QWidget;
    m_actions = new PartSlot;
    QVBoxLayout* column = DetailParts::content(content, m_actions);
    for (QPointer<PartSlot>* slot : {&m_note, &m_project, &m_mail}) {
        *slot = new PartSlot;
        column->addWidget(*slot);
    }
    m_page = new DetailPage(QString(), QString(), std::nullopt, content);
    return m_page;
}

bool TodoPage::showTodo(const Todo& todo)
{
    const FolderCache* project = watchedProject(todo);
    bool changed = m_page->setWhen(todo.open() ? Todos::dueLabel(todo, m_todos.now(), m_todos.calendar())
                                               : QStringLiteral("Done"));
    changed = m_page->setTitle(todo.text) || changed;
    changed = m_page->setMeta(project ? std::optional(project->displayName) : std::nullopt) || changed;
    changed = showActions(todo) || changed;
    return showLines(todo) || changed;
}

// The joined captions are the slot's key. An open to-do gives Done, Change…, Tomorrow, Next Week,
// Calendar, Delete…; a done one gives Reopen, Change…, Calendar, Delete…. Editing the text alone
// leaves the key equal, so the buttons and the focus on them stay.
bool TodoPage::showActions(const Todo& todo)
{
    QStringList captions{todo.open() ? QStringLiteral("Done") : QStringLiteral("Reopen"), QStringLiteral("Change…")};
    if (todo.open())
        captions << QStringLiteral("Tomorrow") << QStringLiteral("Next Week");
    captions << QStringLiteral("Calendar") << QStringLiteral("Delete…");
    return m_actions->put(captions.join(u'\n'), [this, captions] {
        // Each acts on the to-do as it is at the click.
        const std::map<QString, std::function<void()>> perform{
            {QStringLiteral("Done"),
             [this] { withTodo([this](const Todo& now) { m_todos.setTodoDone(now.id, now.open()); }); }},
            {QStringLiteral("Reopen"),
             [this] { withTodo([this](const Todo& now) { m_todos.setTodoDone(now.id, now.open()); }); }},
            {QStringLiteral("Change…"),
             [this] {
                 withTodo([this](const Todo& now) {
                     m_todos.setTodoSheet(TodoSheetRequest{QUuid::createUuid(), now, false});
                 });
             }},
            {QStringLiteral("Tomorrow"), [this] { withTodo([this](const Todo& now) { move(now, 1); }); }},
            {QStringLiteral("Next Week"), [this] { withTodo([this](const Todo& now) { move(now, 7); }); }},
            {QStringLiteral("Calendar"), [this] { m_store.setMainSelection(MainRoute::of(RouteKind::Calendar)); }},
            {QStringLiteral("Delete…"), [this] { askToDelete(); }},
        };
        std::vector<DetailParts::Action> actions;
        // Each caption listed above needs an entry in `perform`, as at() throws for one it does
        // not know.
        for (const QString& caption : captions)
            actions.push_back({caption, perform.at(caption)});
        return DetailParts::actionRow(QStringLiteral("todoActions"), actions);
    });
}

bool TodoPage::showLines(const Todo& todo)
{
    const QString note = todo.note.value_or(QString());
    // An empty note yields no widget, so the slot holds nothing.
    bool changed = m_note->put(note, [&note]() -> QWidget* {
        if (note.isEmpty())
            return nullptr;
        KitLabel* label = prose(note);
        label->setObjectName(QStringLiteral("todoNote"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    });
    const FolderCache* project = watchedProject(todo);
    const std::optional<ProjectNames::Line> line = project
        ? std::optional(ProjectNames::line(m_store.state().cachedFolders, project->path))
        : std::nullopt;
    // The key joins the line's text and its target, so a change in either one rebuilds the line.
    changed = m_project->put(
                  line ? line->text + u'\n' + line->opens->toString() : QString(),
                  [this, &line]() -> QWidget* { return line ? DetailParts::projectLine(m_store, *line) : nullptr; })
        || changed;
    // The line needs both a mail route on the to-do and mail reading switched on; without either,
    // the key is empty and no widget is built.
    std::optional<QString> mail = Todos::mailRoute(todo);
    if (!mailReading(m_store).on)
        mail.reset();
    changed = m_mail->put(mail.value_or(QString()), [this, &mail]() -> QWidget* {
        if (!mail)
            return nullptr;
        // The route is captured by value because `mail` is gone by the time of a click. The click
        // switches the list to Mail, then selects the message.
        return new PageLine({QStringLiteral("From a mail."), std::nullopt, false, QStringLiteral("Open This Mail"),
                             [this, route = *mail] {
                                 m_store.set(&StoreState::mainList, MainList::Mail);
                                 m_store.setMainSelection(route);
                             }});
    }) || changed;
    return changed;
}

// The local copy keeps the reference handed to `perform` valid even while that call changes the
// store. For a to-do that is gone, nothing runs.
void TodoPage::withTodo(const std::function<void(const Todo&)>& perform)
{
    if (const std::optional<Todo> todo = m_todos.todo(m_id))
        perform(*todo);
}

// Null when the to-do has no project or the cached folders offer no match; callers then leave out
// the project's name and line. They use the pointer at once and do not keep it.
const FolderCache* TodoPage::watchedProject(const Todo& todo) const
{
    return todo.project ? ProjectNames::watched(m_store.state().cachedFolders, *todo.project) : nullptr;
}

void TodoPage::move(const Todo& todo, int days)
{
    m_todos.saveTodo(Todos::rescheduled(todo, days, m_todos.now(), m_todos.calendar()));
}

void TodoPage::askToDelete()
{
    // One question at a time: a second click while it is open does nothing. The QPointer turns
    // null once the dialog is destroyed, which allows asking again.
    if (m_confirmation)
        return;
    m_confirmation = Confirmation::askThen(*this,
                                           {.title = QStringLiteral("Delete this to-do?"),
                                            .message = PlatformText::shown(QStringLiteral(
                                                "Done keeps it in the list. Delete removes it from this computer.")),
                                            .confirm = QStringLiteral("Delete"),
                                            .destructive = true},
                                           [this] { deleteConfirmed(); });
}

void TodoPage::deleteConfirmed()
{
    m_todos.deleteTodo(m_id);
    m_store.setMainSelection(std::nullopt);
}

} // namespace tavrin
