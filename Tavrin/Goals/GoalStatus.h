#pragma once

// Where a goal stands on a given day: open with whole days left (0 on its due day), overdue by
// whole days (1 or more), or reached.

#include <QString>

namespace tavrin {

struct GoalStatus {
    enum class Kind { Open, Overdue, Reached };

    Kind kind = Kind::Open;
    qint64 days = 0; // days left when open, days past due when overdue, 0 when reached

    static GoalStatus open(qint64 daysLeft) { return {Kind::Open, daysLeft}; }
    static GoalStatus overdue(qint64 days) { return {Kind::Overdue, days}; }
    static GoalStatus reached() { return {Kind::Reached, 0}; }

    bool isReached() const { return kind == Kind::Reached; }
    bool isOverdue() const { return kind == Kind::Overdue; }
    // "due today", "1 day left", "3 days left", "1 day overdue", "4 days overdue", "reached".
    QString label() const;

    bool operator==(const GoalStatus&) const = default;
};

} // namespace tavrin
