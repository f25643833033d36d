#include "Tavrin/Goals/GoalStatus.h"

namespace tavrin {

QString GoalStatus::label() const
{
    switch (kind) {
    case Kind::Reached:
        return QStringLiteral("reached");
    case Kind::Overdue:
        return days == 1 ? QStringLiteral("1 day overdue") : QStringLiteral("%1 days overdue").arg(days);
    case Kind::Open:
        break;
    }
    if (days == 0)
        return QStringLiteral("due today");
    return days == 1 ? QStringLiteral("1 day left") : QStringLiteral("%1 days left").arg(days);
}

} // namespace tavrin
