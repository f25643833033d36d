/*
 * Chooses the appointments to show and writes them as text. line neither filters nor sorts: it
 * takes the first item as the next appointment and writes what it is given, so it relies on the
 * order and the limit that select sets. It gets its times from when and its titles from
 * cleanTitle.
 */
#include "Tavrin/Display/AgendaText.h"

#include "common/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrin::AgendaText {

std::vector<AgendaItem> select(std::vector<AgendaItem> items, const QDateTime& now)
{
    const QDateTime last = now.addSecs(windowSeconds);
    // With now at 08:00:00, a start at 08:00:00 goes, 20:00:00 stays and 20:00:01 goes.
    std::erase_if(
        items, [&](const AgendaItem& item) { return !item.start.isValid() || item.start <= now || item.start > last; });
    // Must come before the cut below, which drops from the end: unsorted, it could drop the next
    // appointment.
    std::stable_sort(items.begin(), items.end(),
                     [](const AgendaItem& a, const AgendaItem& b) { return a.start < b.start; });
    if (items.size() > shownItems)
        items.resize(shownItems);
    return items;
}

QString cleanTitle(const QString& title)
{
    static const QRegularExpression breaks(QStringLiteral("[\\x{000A}-\\x{000D}\\x{0085}\\x{2028}\\x{2029}]+"));
    const QStringList pieces = title.split(breaks, Qt::SkipEmptyParts);
    // The limit applies after joining, so the inserted spaces count towards the 48.
    return text::graphemePrefix(pieces.join(u' '), 48);
}

QString when(const QDateTime& date, const QDateTime& now, const LocalCalendar& calendar, const QLocale& locale)
{
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss")); // the C locale's short form carries seconds
    const QDateTime local = date.toTimeZone(calendar.zone);
    const QString time = locale.toString(local.time(), format);
    if (calendar.sameDay(date, now))
        return time;
    // The weekday is that of the calendar's zone: Monday 23:30 UTC reads "Tue" at UTC+2.
    return QLocale(QLocale::English, QLocale::UnitedStates).dayName(local.date().dayOfWeek(), QLocale::ShortFormat)
        + u' ' + time;
}

QString line(const std::vector<AgendaItem>& items, bool discreet, const QDateTime& now, const LocalCalendar& calendar,
             const QLocale& locale)
{
    if (items.empty())
        return QStringLiteral("Nothing in the next 12 hours");
    if (discreet)
        return text::counted(qint64(items.size()), QStringLiteral("appointment"), QStringLiteral("appointments"))
            + QStringLiteral(" · next ") + when(items.front().start, now, calendar, locale);
    QStringList lines;
    for (const AgendaItem& item : items)
        lines << when(item.start, now, calendar, locale) + QStringLiteral("  ") + cleanTitle(item.title);
    return lines.join(u'\n');
}

} // namespace tavrin::AgendaText
