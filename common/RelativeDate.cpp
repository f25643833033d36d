#include "common/RelativeDate.h"

#include <array>
#include <cstdlib>

namespace tavrin::relativeDate {

namespace {

struct Unit {
    qint64 seconds;
    const char* singular;
    const char* plural;
    const char* past; // the name of exactly one unit ago, or none
    const char* future; // the name of exactly one unit ahead, or none
};

constexpr qint64 minute = 60;
constexpr qint64 hour = 60 * minute;
constexpr qint64 day = 24 * hour;

// Months and years as calendars average them, so that a date is never told in a unit it
// has not completed.
constexpr std::array<Unit, 7> units{{
    {365 * day, "year", "years", "last year", "next year"},
    {30 * day, "month", "months", "last month", "next month"},
    {7 * day, "week", "weeks", "last week", "next week"},
    {day, "day", "days", "yesterday", "tomorrow"},
    {hour, "hour", "hours", nullptr, nullptr},
    {minute, "minute", "minutes", nullptr, nullptr},
    {1, "second", "seconds", nullptr, nullptr},
}};

} // namespace

QString named(const QDateTime& date, const QDateTime& now)
{
    const qint64 difference = date.secsTo(now); // positive: in the past
    const qint64 distance = std::llabs(difference);
    for (const Unit& unit : units) {
        const qint64 count = distance / unit.seconds;
        if (count == 0)
            continue;
        const bool past = difference > 0;
        if (count == 1 && (past ? unit.past : unit.future))
            return QString::fromUtf8(past ? unit.past : unit.future);
        const QString amount = QString::number(count) + QLatin1Char(' ')
            + QString::fromUtf8(count == 1 ? unit.singular : unit.plural);
        return past ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
    }
    return QStringLiteral("now");
}

} // namespace tavrin::relativeDate
