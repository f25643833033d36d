/*
 * Keeps the list of to-dos in memory and in step with its file, and reminds the user of due ones.
 * A change first reads the file again if it was edited elsewhere, then alters the list, writes it
 * whole and signals the views. Reading replaces the list, so no iterator or reference into it may
 * be held across that first step. The editor works through a pending request, and its draft comes
 * back through the same saving path.
 */
#include "Tavrin/Goals/TodoStore.h"

#include "Tavrin/Goals/DueDays.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/Goals/GoalsLog.h"
#include "Tavrin/Goals/ProjectNames.h"
#include "Tavrin/Goals/Todos.h"
#include "Tavrin/Platform/NotificationCenter.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

std::vector<DisplayTodo> displayTodos(const std::vector<Todo>& todos)
{
    std::vector<DisplayTodo> shown;
    shown.reserve(todos.size());
    for (const Todo& todo : todos)
        shown.push_back({todo.text, todo.due, todo.id});
    return shown;
}

// Five due to-dos give the title "5 to-dos for today", three texts and a line with "…"; exactly
// three give no such line.
constexpr qsizetype reminderLines = 3;

// "To-do for today" or "5 to-dos for today"; the first three texts, "…" when there are more.
LocalNotification reminderOf(const std::vector<Todo>& due)
{
    const qsizetype count = qsizetype(due.size());
    QStringList lines;
    for (qsizetype i = 0; i < std::min(count, reminderLines); ++i)
        lines << due[size_t(i)].text;
    if (count > reminderLines)
        lines << QStringLiteral("…");
    LocalNotification reminder{count == 1 ? QStringLiteral("To-do for today")
                                          : QStringLiteral("%1 to-dos for today").arg(count),
                               lines.join(QLatin1Char('\n')),
                               {{QStringLiteral("default"), QStringLiteral("Open To-Dos")}}};
    // Read when the notification is clicked, to find the list to open.
    reminder.clickData.insert(QStringLiteral("openTodos"), true);
    return reminder;
}

std::vector<CalendarTodo> calendarTodosOf(const std::vector<Todo>& todos)
{
    std::vector<CalendarTodo> shown;
    for (const Todo& todo : Todos::open(todos))
        shown.push_back({todo.id, todo.text, todo.due});
    return shown;
}

} // namespace

// The clock's callback moves the due days when the calendar changes; the constructor body then
// hooks the store up to start-up, the daily check, the goals calendar, the file and the read
// model.
TodoStore::TodoStore(WibbeltStore& store)
    : m_store(store),
      m_file(store, todosFilePath(), QStringLiteral("To-dos"), lcGoals(),
             RecordFile::listOf<Todo>(QStringLiteral("to-dos"))),
      m_clock(store, [this](const LocalCalendar& from, const LocalCalendar& to) { DueDays::rebase(m_todos, from, to); })
{
    store.startup().insertBefore(QStringLiteral("refreshCache"), QStringLiteral("loadTodos"),
                                 [this]() -> QCoro::Task<> {
                                     loadTodos();
                                     co_return;
                                 });
    store.dailyCheck().setStep(QStringLiteral("notifyDueTodos"), [this] { return notifyDueTodos(); });
    // The goals calendar asks for a to-do on a day, or for one without a day.
    if (GoalStore* goals = store.findSlice<GoalStore>())
        connect(goals, &GoalStore::newTodoRequested, this, &TodoStore::newTodoFromCalendar);
    // A to-do typed into the file by hand shows at once and is not lost by the next change here.
    m_file.watch([this] { loadTodos(); });
    // The e-ink display and the keypad list the open to-dos and count the due ones.
    ProjectReadModel& model = ProjectReadModel::forOwners(store);
    model.provide<TodoReading>(&m_facts);
    model.provide<DisplayTodoReading>(this);
}

std::vector<DisplayTodo> TodoStore::openTodos() const
{
    return displayTodos(Todos::open(m_todos));
}

std::vector<DisplayTodo> TodoStore::dueTodos(const QDateTime& now) const
{
    return displayTodos(Todos::due(m_todos, now, calendar()));
}

// Must run before a change looks up its to-do, because reading again replaces the elements.
void TodoStore::catchUp()
{
    if (m_file.changedSince())
        loadTodos();
}

TodoStore::~TodoStore()
{
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>()) {
        // Withdrawn only while this store is still the registered answer, so a provider set later
        // by another owner stays.
        if (ProjectReadModel::find<TodoReading>(m_store) == &m_facts)
            model->provide<TodoReading>(nullptr);
        if (ProjectReadModel::find<DisplayTodoReading>(m_store) == this)
            model->provide<DisplayTodoReading>(nullptr);
    }
}

QString TodoStore::todosFilePath()
{
    return Todos::filePath(locations::bundleIdentifierOrUnbundled());
}

void TodoStore::installNotifications(NotificationCenter& notifications)
{
    m_notifications = &notifications;
}

std::optional<Todo> TodoStore::todo(const QUuid& id) const
{
    const auto found = std::find_if(m_todos.begin(), m_todos.end(), [&](const Todo& t) { return t.id == id; });
    if (found == m_todos.end())
        return std::nullopt;
    return *found;
}

std::optional<QString> TodoStore::projectName(const std::optional<QString>& path) const
{
    if (!path)
        return std::nullopt;
    return ProjectNames::of(m_store.state().cachedFolders, *path);
}

// Replaces the whole list and signals even when nothing differs. The due days are settled in the
// current calendar before the views are told.
void TodoStore::loadTodos()
{
    m_todos = m_file.load<Todo>();
    DueDays::settle(m_todos, calendar());
    changed();
}

void TodoStore::changed()
{
    Q_EMIT todosChanged();
}

std::vector<CalendarTodo> TodoStore::calendarTodos() const
{
    return calendarTodosOf(m_todos);
}

Result<void> TodoStore::persistTodos()
{
    return m_file.save(DueDays::forFile(m_todos, calendar()));
}

// Without a given due, a to-do made on 5 March at 18:00 is due on 6 March at the start of the day.
Todo TodoStore::freshTodo(const QString& text, const std::optional<QDateTime>& due) const
{
    const QDateTime at = now();
    Todo todo;
    todo.text = text;
    todo.due = due ? *due : calendar().addDays(calendar().startOfDay(at), 1);
    todo.createdAt = at;
    return todo;
}

void TodoStore::newTodo(const QString& text, const std::optional<QDateTime>& due, const std::optional<QString>& project,
                        const std::optional<QString>& mail)
{
    Todo todo = freshTodo(text, due);
    todo.project = project;
    todo.mail = mail;
    setTodoSheet(TodoSheetRequest{QUuid::createUuid(), std::move(todo), true});
}

void TodoStore::newTodoFromCalendar(const std::optional<QDateTime>& due)
{
    Todo todo = freshTodo(QString(), due);
    // Overrides the default of tomorrow: a request without a day must stay undated.
    todo.due = due;
    setTodoSheet(TodoSheetRequest{QUuid::createUuid(), std::move(todo), true});
}

// When the id is not in the list, the opened to-do stands in for the current one and saveTodo
// appends it. This is how a new to-do gets in, and it also brings back one deleted while the
// editor was open. A blank text saves nothing.
void TodoStore::saveDraft(Todo opened, const TodoDraft& draft)
{
    catchUp();
    if (std::optional<Todo> saved = draft.saved(opened, todo(opened.id).value_or(opened), calendar()))
        saveTodo(std::move(*saved));
}

Result<void> TodoStore::saveTodo(Todo todo)
{
    catchUp();
    // A due is a day: kept as its start, as the file holds it.
    if (todo.due)
        todo.due = calendar().startOfDay(*todo.due);
    const auto found = std::find_if(m_todos.begin(), m_todos.end(), [&](const Todo& t) { return t.id == todo.id; });
    if (found != m_todos.end()) {
        // Compared after the new due was cut to the start of its day, so another time on the same
        // day is no rescheduling and keeps the reminder mark.
        if (found->due != todo.due)
            todo.remindedAt.reset(); // rescheduled: remind again when due
        *found = std::move(todo);
    } else {
        m_todos.push_back(std::move(todo));
    }
    Result<void> saved = persistTodos();
    changed(); // after the write, so that the list shows what it could not store
    return saved;
}

// The result of the write is not passed on; a failure is already reported by the file's list, and
// the change stays in memory.
void TodoStore::setTodoDone(const QUuid& todoId, bool done)
{
    // A copy: the id may belong to an element of the list that reading the file again replaces.
    const QUuid id = todoId;
    catchUp();
    const auto found = std::find_if(m_todos.begin(), m_todos.end(), [&](const Todo& t) { return t.id == id; });
    if (found == m_todos.end())
        return;
    found->doneAt = done ? std::optional(now()) : std::nullopt;
    persistTodos();
    changed();
}

void TodoStore::deleteTodo(const QUuid& todoId)
{
    const QUuid id = todoId;
    catchUp();
    // An unknown id removes nothing, yet the file is still written and the change signalled.
    std::erase_if(m_todos, [&](const Todo& t) { return t.id == id; });
    persistTodos();
    changed();
}

void TodoStore::markReminded(const QSet<QUuid>& ids, const std::optional<QDateTime>& at)
{
    catchUp();
    for (Todo& todo : m_todos) {
        if (ids.contains(todo.id))
            todo.remindedAt = at;
    }
    persistTodos();
    changed();
}

// Runs as a step of the daily check. The to-dos to name are copied into the coroutine, so the list
// may change while the post is awaited; the marks are set and taken back by id for the same
// reason.
QCoro::Task<> TodoStore::notifyDueTodos()
{
    const std::vector<Todo> due = Todos::toRemind(m_todos, now(), calendar());
    if (due.empty())
        co_return;
    QSet<QUuid> ids;
    for (const Todo& todo : due)
        ids.insert(todo.id);
    // Marked before posting: a second pass meanwhile must not name them again.
    markReminded(ids, now());
    // The result starts as a failure, so without a notification centre the marks are taken back
    // just as after a refused post.
    Result<quint32> posted = Result<quint32>::failure(QStringLiteral("no notification service"));
    if (m_notifications)
        posted = co_await m_notifications->posted(reminderOf(due));
    if (posted)
        co_return;
    WibbeltLogger::write(lcGoals(), QtWarningMsg, QStringLiteral("todo reminder not posted: ") + posted.error());
    markReminded(ids, std::nullopt); // the next pass tries again
}

void TodoStore::setTodoSheet(std::optional<TodoSheetRequest> request)
{
    // Each request carries a fresh id, so asking again for the same to-do differs and opens the
    // editor anew; only the identical request, or clearing when none is set, ends here without a
    // signal.
    if (request == m_todoSheet)
        return;
    m_todoSheet = std::move(request);
    Q_EMIT todoSheetChanged();
}

} // namespace tavrin
