#pragma once

// A store with the to-do slice at a fixed moment (Wednesday 9 December 2026, 15:30 in Berlin),
// and to-dos laid in through the store.

#include "Tavrin/Goals/TodoStore.h"
#include "tests/support/Calendars.h"
#include "tests/support/store/FixedDayWatch.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin::test {

class TodoViewsFixture final {
public:
    TodoViewsFixture()
    {
        QDir(QFileInfo(TodoStore::todosFilePath()).absolutePath()).removeRecursively();
        store().setClock([this] { return now; }); // the slices and the views follow it
        store().clock().setCalendar([calendar = m_calendar] { return calendar; });
    }

    WibbeltStore& store() { return m_fixture.store(); }
    TodoStore& todos() { return m_todos; }
    QDateTime at(const char* local) const { return localAt(m_calendar, local); }
    // A day watch on the fixture's clock; attach it before the views that follow it.
    DayWatch& watchDays()
    {
        return fixedDayWatch(
            store(), [this] { return now; }, m_calendar);
    }
    // Moves the clock there and lets the day watch look, with no change to the to-dos.
    void turnTo(const char* local)
    {
        now = at(local);
        store().slice<DayWatch>().check();
    }

    // Due at that local time, or without a date for nullptr.
    Todo add(const QString& text, const char* due, std::optional<QString> project = std::nullopt)
    {
        Todo todo;
        todo.text = text;
        if (due)
            todo.due = at(due);
        todo.project = std::move(project);
        todo.createdAt = at("2026-12-01 10:00");
        m_todos.saveTodo(todo);
        return todo;
    }

    QDateTime now = localAt(calendarIn("Europe/Berlin"), "2026-12-09 15:30");

private:
    StoreFixture m_fixture;
    LocalCalendar m_calendar = calendarIn("Europe/Berlin");
    TodoStore& m_todos = m_fixture.store().attach<TodoStore>();
};

} // namespace tavrin::test
