#pragma once

// A store with the goal slice at a fixed moment (Wednesday 9 December 2026, 15:30 in Berlin,
// weeks from Monday), and goals laid in without touching the goals file.

#include "Tavrin/Goals/GoalStore.h"
#include "tests/support/Calendars.h"
#include "tests/support/store/FixedDayWatch.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin::test {

class GoalViewsFixture final {
public:
    GoalViewsFixture()
    {
        QDir(QFileInfo(GoalStore::goalsFilePath()).absolutePath()).removeRecursively();
        store().setClock([this] { return m_now; }); // the slices and the views follow it
        store().clock().setCalendar([calendar = m_calendar] { return calendar; });
    }

    WibbeltStore& store() { return m_fixture.store(); }
    GoalStore& goals() { return m_goals; }
    const LocalCalendar& calendar() const { return m_calendar; }
    QDateTime at(const char* local) const { return localAt(m_calendar, local); }
    // A day watch on the fixture's clock; attach it before the views that follow it.
    DayWatch& watchDays()
    {
        return fixedDayWatch(
            store(), [this] { return m_now; }, m_calendar);
    }
    // Moves the clock there and lets the day watch look, with no change to the goals.
    void turnTo(const char* local)
    {
        m_now = at(local);
        store().slice<DayWatch>().check();
    }

    Goal add(const QString& text, const char* due, QStringList projects = {}, bool reached = false)
    {
        Goal goal;
        goal.text = text;
        goal.due = at(due);
        goal.projects = std::move(projects);
        goal.setAt = at("2026-11-01 10:00");
        if (reached)
            goal.reachedAt = at("2026-12-08 10:00");
        m_goals.saveGoal(goal);
        return goal;
    }

private:
    // The clock's moment outlives the store, which may still read it while it settles.
    LocalCalendar m_calendar = calendarIn("Europe/Berlin");
    QDateTime m_now = localAt(m_calendar, "2026-12-09 15:30");
    StoreFixture m_fixture;
    GoalStore& m_goals = m_fixture.store().attach<GoalStore>();
};

} // namespace tavrin::test
