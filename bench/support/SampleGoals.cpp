/*
 * Builds goals by index around one fixed calendar and moment, so results do not depend on the day
 * or the machine's time zone.
 */
#include "bench/support/SampleGoals.h"

#include <QTimeZone>

namespace tavrin::bench::SampleGoals {

const LocalCalendar& calendar()
{
    static const LocalCalendar berlin{QTimeZone(QByteArrayLiteral("Europe/Berlin")), Qt::Monday};
    return berlin;
}

const QDateTime& now()
{
    static const QDateTime moment(QDate(2026, 12, 9), QTime(15, 30), QTimeZone(QByteArrayLiteral("Europe/Berlin")));
    return moment;
}

std::vector<Goal> goals(int count)
{
    std::vector<Goal> goals;
    for (int i = 0; i < count; ++i) {
        Goal goal;
        goal.text = QStringLiteral("Goal %1").arg(i);
        // Due days repeat after 240 goals: goal 0 falls on 1 September 2026, goal 239 on 28 April
        // 2027.
        goal.due = calendar().startOf(QDate(2026, 9, 1).addDays(i % 240));
        goal.setAt = now().addDays(-100);
        goal.projects = {QStringLiteral("/p/project-%1").arg(i % 80)};
        // Reached 0 to 39 days ago, so after setAt, 100 days back.
        if (i % 7 == 0)
            goal.reachedAt = now().addDays(-(i % 40));
        goals.push_back(std::move(goal));
    }
    return goals;
}

} // namespace tavrin::bench::SampleGoals
