/*
 * Words a goal's status for display.
 */
#include "Tavrin/Goals/GoalStatus.h"

#include "common/Text.h"

namespace tavrin {

QString GoalStatus::label() const
{
    switch (kind) {
    case Kind::Reached:
        return QStringLiteral("reached");
    case Kind::Overdue:
        return text::counted(days, QStringLiteral("day"), QStringLiteral("days")) + QStringLiteral(" overdue");
    case Kind::Open:
        break;
    }
    // Just open goals get here, as the other kinds return inside the switch; zero days has its own
    // wording in place of "0 days left".
    if (days == 0)
        return QStringLiteral("due today");
    return text::counted(days, QStringLiteral("day"), QStringLiteral("days")) + QStringLiteral(" left");
}

} // namespace tavrin
