/*
 * Computes due days and their wording from a moment and the caller's LocalCalendar, without
 * keeping any state but a constant locale. Month and quarter ends both come from lastDayOfMonth
 * and return the first candidate lying strictly after the given moment. The presets start from
 * today's start, so the time of day does not shift them. The day formatters all pass through
 * inEnglish, which takes the day from the calendar before formatting it.
 */
#include "Tavrin/Goals/GoalDates.h"

#include <QLocale>

#include <array>

namespace tavrin::GoalDates {

namespace {

const QLocale& english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString inEnglish(const QDateTime& moment, const LocalCalendar& calendar, const QString& format)
{
    return english().toString(calendar.dayOf(moment), format);
}

// The start of the last day of the month `offset` months after the month of `day`.
QDate lastDayOfMonth(QDate day, int offset)
{
    // Months are added to the first of the month, a day every month has; starting from January 31
    // would bring in clamping to shorter months.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(offset);
    return first.addDays(first.daysInMonth() - 1);
}

} // namespace

std::vector<Preset> presets(const QDateTime& now, const LocalCalendar& calendar)
{
    const QDateTime today = calendar.startOfDay(now);
    return {
        {QStringLiteral("1 Week"), calendar.addDays(today, 7)},
        {QStringLiteral("2 Weeks"), calendar.addDays(today, 14)},
        {QStringLiteral("1 Month"), calendar.startOfDay(calendar.addMonths(today, 1))},
        {QStringLiteral("End of Month"), endOfMonth(today, calendar)},
        {QStringLiteral("End of Quarter"), endOfQuarter(today, calendar)},
    };
}

QDateTime endOfMonth(const QDateTime& after, const LocalCalendar& calendar)
{
    const QDate day = calendar.dayOf(after);
    // On January 31 the start of that day is not later than `after`, so the second round gives the
    // last day of February.
    for (const int offset : {0, 1}) {
        const QDateTime last = calendar.startOf(lastDayOfMonth(day, offset));
        if (last > after)
            return last;
    }
    return after;
}

QDateTime endOfQuarter(const QDateTime& after, const LocalCalendar& calendar)
{
    const QDate day = calendar.dayOf(after);
    // Integer division finds the quarter's last month: May gives (5 - 1) / 3 * 3 + 3 = 6, June.
    const int quarterEnd = (day.month() - 1) / 3 * 3 + 3;
    // The second candidate may pass 12: for December it is 15, and 14 months after January is
    // March of the next year.
    for (const int month : {quarterEnd, quarterEnd + 3}) {
        const QDateTime last = calendar.startOf(lastDayOfMonth(QDate(day.year(), 1, 1), month - 1));
        if (last > after)
            return last;
    }
    return after;
}

QString distance(const QDateTime& due, const QDateTime& now, const LocalCalendar& calendar)
{
    const qint64 days = calendar.daysBetween(now, due);
    // Past days give a negative count and also read "today".
    if (days < 1)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("tomorrow");
    return QStringLiteral("in %1 days").arg(days);
}

QStringList weekdayLetters(const LocalCalendar& calendar)
{
    static const std::array<QString, 7> sundayFirst = {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"),
                                                       QStringLiteral("We"), QStringLiteral("Th"), QStringLiteral("Fr"),
                                                       QStringLiteral("Sa")};
    // Qt counts Monday 1 … Sunday 7; the table starts on Sunday.
    const int first = calendar.firstDayOfWeek % 7;
    QStringList letters;
    for (int i = 0; i < 7; ++i)
        letters << sundayFirst[static_cast<std::size_t>((first + i) % 7)];
    return letters;
}

std::vector<std::optional<QDateTime>> monthGrid(const QDateTime& month, const LocalCalendar& calendar)
{
    const QDate day = calendar.dayOf(month);
    const QDate first(day.year(), day.month(), 1);
    if (!first.isValid())
        return {};
    // Adding 7 keeps the remainder from going negative: a month starting on Monday (1) in a week
    // starting on Sunday (7) gets (1 - 7 + 7) % 7 = 1 blank.
    const int blanks = (first.dayOfWeek() - calendar.firstDayOfWeek + 7) % 7;
    std::vector<std::optional<QDateTime>> cells(static_cast<std::size_t>(blanks));
    for (int n = 0; n < first.daysInMonth(); ++n)
        cells.emplace_back(calendar.startOf(first.addDays(n)));
    return cells;
}

QString goalDay(const QDateTime& day, const LocalCalendar& calendar)
{
    return inEnglish(day, calendar, QStringLiteral("ddd, MMM d"));
}

QString longDay(const QDateTime& day, const LocalCalendar& calendar)
{
    return inEnglish(day, calendar, QStringLiteral("dddd, MMMM d, yyyy"));
}

QString mediumDay(const QDateTime& day, const LocalCalendar& calendar)
{
    return inEnglish(day, calendar, QStringLiteral("MMM d, yyyy"));
}

QString monthTitle(const QDateTime& month, const LocalCalendar& calendar)
{
    return inEnglish(month, calendar, QStringLiteral("MMMM yyyy"));
}

} // namespace tavrin::GoalDates
