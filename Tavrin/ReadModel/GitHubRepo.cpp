#include "Tavrin/ReadModel/GitHubRepo.h"

#include <algorithm>

namespace tavrin {

qint64 GitHubRepo::staleDays(const QDateTime& now) const
{
    if (!pushedAt)
        return 0;
    // The day component of the calendar difference: full days from the push's local time.
    const QDateTime start = pushedAt->toLocalTime();
    const QDateTime end = now.toLocalTime();
    qint64 days = start.date().daysTo(end.date());
    if (days > 0 && end.time() < start.time())
        --days;
    return std::max<qint64>(days, 0);
}

std::optional<qint64> GitHubRepo::pushedDays(const QDateTime& now) const
{
    if (!pushedAt)
        return std::nullopt;
    return std::max<qint64>(pushedAt->secsTo(now) / 86'400, 0);
}

} // namespace tavrin
