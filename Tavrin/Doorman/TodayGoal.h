#pragma once

// What the main window's models read of a goal: the goals feature fills these from its own
// records (open goals, their due dates and state) and hands them in.

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace tavrin {

struct TodayGoal {
    QUuid id;
    QString text;
    QDateTime due;
    QString dueDay; // the due day in the user's calendar, "Mon, Dec 7"; empty: the due moment's date
    QString status; // "3 days left", "1 day overdue", …; empty when not told

    bool operator==(const TodayGoal&) const = default;
};

} // namespace tavrin
