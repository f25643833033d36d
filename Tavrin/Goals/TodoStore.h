#pragma once

// The store's side of to-dos: the list the views read, the to-do editor's pending request, the
// operations that are the only way the application changes to-dos, and the reminder of due
// to-dos that the daily check runs. Each change rewrites the whole to-do file; a failed write is
// logged and shown on the status line, the list in memory stays and the next change writes it
// all again. The file is read at start-up, again whenever it changes on disk, and before a
// change writes it when it changed since. GUI thread only.

#include "Tavrin/Goals/CalendarTodo.h"
#include "Tavrin/Goals/StoredRecordList.h"
#include "Tavrin/Goals/Todo.h"
#include "Tavrin/Goals/TodoDraft.h"
#include "Tavrin/Goals/TodoFacts.h"
#include "Tavrin/Goals/TodoRequests.h"
#include "Tavrin/Goals/TodoSheetRequest.h"
#include "Tavrin/ReadModel/DisplayTodoReading.h"
#include "Tavrin/ReadModel/TodoReading.h"
#include "Tavrin/Store/SliceClock.h"
#include "common/LocalCalendar.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <optional>
#include <vector>

namespace tavrin {

class NotificationCenter;
class WibbeltStore;

class TodoStore final : public QObject, public TodoRequests, public DisplayTodoReading {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TodoStore)

public:
    // Registers the start-up step "loadTodos" (before "refreshCache") and the daily check's
    // "notifyDueTodos".
    explicit TodoStore(WibbeltStore& store);
    ~TodoStore() override;

    WibbeltStore& store() const { return m_store; }
    // The to-do file of the running bundle: todos.json for the release, todos-<id>.json else.
    static QString todosFilePath();

    // The moment and calendar every operation and view works at: the store's (SliceClock);
    // each to-do keeps its due day in a new calendar.
    QDateTime now() const { return m_clock.now(); }
    const LocalCalendar& calendar() const { return m_clock.calendar(); }
    // Where reminders post; without one, a reminder counts as refused. A click on one opens the
    // to-do list through the notification centre's router (its click data names the list).
    void installNotifications(NotificationCenter& notifications);

    // In the file's order; a new to-do is appended, a saved one keeps its place.
    const std::vector<Todo>& todos() const { return m_todos; }
    // The open to-dos the goals calendar shows, in their open order.
    std::vector<CalendarTodo> calendarTodos() const;
    std::optional<Todo> todo(const QUuid& id) const;
    // The open to-dos and the due ones, as the display and the keypad list them (DisplayTodoReading).
    std::vector<DisplayTodo> openTodos() const override;
    std::vector<DisplayTodo> dueTodos(const QDateTime& now) const override;
    // The name shown for a to-do's project: the cached project's name, else the folder's name.
    std::optional<QString> projectName(const std::optional<QString>& path) const;
    // Reads the to-do file into the list, reporting what of it could not be read.
    void loadTodos();
    // What the last reading of the file could not read ("⚠️ To-dos file: …"); absent when clean.
    const std::optional<QString>& loadProblem() const { return m_file.problem(); }
    // What the last write could not store ("⚠️ To-dos not saved (…)"); absent once one succeeds.
    const std::optional<QString>& saveProblem() const { return m_file.saveProblem(); }
    // The copies an earlier reading set aside, named with how to take them back; absent when none.
    const std::optional<QString>& asideNote() const { return m_file.asideNote(); }
    // The three above, those there are, as every page that shows the records says them.
    QStringList notices() const { return m_file.notices(); }

    // Asks for the editor with a new to-do, due then or else at the start of tomorrow; the
    // list changes only when the editor saves it.
    void newTodo(const QString& text, const std::optional<QDateTime>& due = std::nullopt,
                 const std::optional<QString>& project = std::nullopt,
                 const std::optional<QString>& mail = std::nullopt);
    // The goals calendar's request: a new to-do due then, or without a due day.
    void newTodoFromCalendar(const std::optional<QDateTime>& due);
    // Replaces the to-do with the same id in place, or appends it. A changed due date clears
    // its reminder mark, so that it is reminded again when due. A failure when the file was not
    // written (already reported; the list keeps the to-do).
    Result<void> saveTodo(Todo todo);
    // The editor's save: the fields the user changed from `opened` go onto the to-do as it
    // stands now (the file read again first when it changed on disk).
    void saveDraft(Todo opened, const TodoDraft& draft);
    // Done renews the time also for a done to-do; an unknown id changes and writes nothing.
    void setTodoDone(const QUuid& todoId, bool done);
    void deleteTodo(const QUuid& todoId);
    // Posts one notification for the due to-dos not reminded yet and marks them; when posting
    // fails the marks are taken back, so that the next pass tries again.
    QCoro::Task<> notifyDueTodos();

    // The to-do editor is shown while a request is set; its done action clears it.
    const std::optional<TodoSheetRequest>& todoSheet() const { return m_todoSheet; }
    void setTodoSheet(std::optional<TodoSheetRequest> request) override;

Q_SIGNALS:
    // todos() changed.
    void todosChanged();
    // todoSheet() changed.
    void todoSheetChanged();

private:
    void changed();
    // Reads the file again when someone changed it since, so that a change applies to what is
    // there now and a to-do added by hand is kept.
    void catchUp();
    // A new to-do created now, due then or at the start of tomorrow.
    Todo freshTodo(const QString& text, const std::optional<QDateTime>& due) const;
    // Writes the whole list; on failure shows "⚠️ To-dos not saved (…)" and logs it.
    Result<void> persistTodos();
    // Sets or clears the reminder mark of the to-dos with those ids that are still listed.
    void markReminded(const QSet<QUuid>& ids, const std::optional<QDateTime>& at);

    WibbeltStore& m_store;
    StoredRecordList m_file;
    std::vector<Todo> m_todos;
    std::optional<TodoSheetRequest> m_todoSheet;
    // The center belongs to the application's delegate, which ends before the store's slices do.
    QPointer<NotificationCenter> m_notifications;
    SliceClock m_clock;
    // What the other features read of it through the read model.
    TodoFacts m_facts{*this};
};

} // namespace tavrin
