/*
 * Turns dates, token counts and byte counts into short display texts. relativeNamed walks a table
 * of calendar units from the year down to the second and words the first one that fits at least
 * once. Dates are brought to local time before their days are compared or they are written. The
 * date forms with English names use a fixed en_US locale, while shortTime and the weekday in
 * resetLabel follow the default locale.
 */
#include "common/Formatters.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <functional>

namespace tavrin::formatters {

namespace {

struct Unit {
    const char* singular;
    const char* past; // the named form one unit back, or nullptr
    const char* future; // the named form one unit ahead, or nullptr
    std::function<QDateTime(const QDateTime&, qint64)> add;
};

const std::array<Unit, 7>& units()
{
    // Largest first, as relativeNamed stops at the first unit whose count is not zero.
    static const std::array<Unit, 7> all{{
        {"year", "last year", "next year", [](const QDateTime& d, qint64 n) { return d.addYears(int(n)); }},
        {"month", "last month", "next month", [](const QDateTime& d, qint64 n) { return d.addMonths(int(n)); }},
        {"week", "last week", "next week", [](const QDateTime& d, qint64 n) { return d.addDays(7 * n); }},
        {"day", "yesterday", "tomorrow", [](const QDateTime& d, qint64 n) { return d.addDays(n); }},
        {"hour", nullptr, nullptr, [](const QDateTime& d, qint64 n) { return d.addSecs(3600 * n); }},
        {"minute", nullptr, nullptr, [](const QDateTime& d, qint64 n) { return d.addSecs(60 * n); }},
        {"second", nullptr, nullptr, [](const QDateTime& d, qint64 n) { return d.addSecs(n); }},
    }};
    return all;
}

// How many whole units fit from `start` to `end` (start ≤ end). Only the largest unit that
// fits is asked for its count, so every smaller one counts below its next unit's size.
qint64 wholeUnits(const Unit& unit, const QDateTime& start, const QDateTime& end)
{
    qint64 count = 0;
    // Each try steps from `start` itself, not from the step before, so a short month shifts
    // nothing after it: from January 31 one month gives February 28, two give March 31.
    while (unit.add(start, count + 1) <= end)
        ++count;
    return count;
}

} // namespace

QString relativeNamed(const QDateTime& date, const QDateTime& now)
{
    // An invalid date sorts before every valid one and would never stop counting units.
    if (!date.isValid() || !now.isValid())
        return {};
    const bool future = date > now;
    // Swapped for a date to come, so that `start` is never after `end`. In local time a day's step
    // keeps the clock time, also across a clock change.
    const QDateTime start = (future ? now : date).toLocalTime();
    const QDateTime end = (future ? date : now).toLocalTime();
    for (const Unit& unit : units()) {
        const qint64 count = wholeUnits(unit, start, end);
        if (count == 0)
            continue;
        // Ten days back hold no year and no month but one week: "last week". One hour has no named
        // form and goes on to "1 hour ago".
        if (count == 1 && (future ? unit.future : unit.past))
            return QString::fromLatin1(future ? unit.future : unit.past);
        const QString amount = QString::number(count) + u' ' + QString::fromLatin1(unit.singular)
            + (count == 1 ? QString() : QStringLiteral("s"));
        return future ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
    }
    // Less than one second apart, either way.
    return QStringLiteral("now");
}

QString shortDate(const QDateTime& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date.toLocalTime(), QStringLiteral("ddd, MMM d"));
}

QString abbreviatedDateTime(const QDateTime& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date.toLocalTime(), QStringLiteral("MMM d, yyyy 'at' h:mm AP"));
}

QString abbreviatedDate(const QDateTime& date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date.toLocalTime(), QStringLiteral("MMM d, yyyy"));
}

QString shortTime(const QDateTime& date)
{
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // The C locale (a session without LANG) writes seconds in its short form; short times never do.
    format.remove(QStringLiteral(":ss"));
    return locale.toString(date.toLocalTime().time(), format);
}

QString resetLabel(const QDateTime& date, const QDateTime& now)
{
    // Calendar days decide, not hours: at 23:50 a time twenty minutes ahead is already "tomorrow".
    const QDate day = date.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return shortTime(date);
    if (day == today.addDays(1))
        return QStringLiteral("tomorrow ") + shortTime(date);
    return QLocale().dayName(day.dayOfWeek(), QLocale::ShortFormat) + u' ' + shortTime(date);
}

QString tokenCount(qint64 count)
{
    if (count < 1000)
        return QString::number(count);
    if (count < 1000000)
        return QString::number(count / 1000) + u'k';
    // Rounded, unlike the thousands: 1,960,000 gives "2.0M".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(double(count) / 1e6, 'f', 1) + u'M';
}

QString byteCount(qint64 bytes)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const qint64 magnitude = bytes < 0 ? -bytes : bytes;
    if (magnitude == 0)
        return QStringLiteral("Zero KB");
    if (magnitude < 1000)
        return QString::number(bytes) + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    static const char* const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    double value = double(bytes) / 1000.0;
    int unit = 0;
    const auto digits = [](int at) { return at == 0 ? 0 : at == 1 ? 1 : 2; };
    // Move up while the rounded figure would read 1,000 or more.
    while (unit < 5) {
        // Tested as it will be shown: 999,950 bytes are 999.95 KB, which would round to 1,000
        // without a fraction, so the value moves up and ends as "1 MB"; 999,499 bytes stay "999
        // KB".
        const double scale = std::pow(10.0, digits(unit));
        if (std::fabs(std::round(value * scale) / scale) < 1000.0)
            break;
        value /= 1000.0;
        ++unit;
    }
    QString text = english.toString(value, 'f', digits(unit));
    // Zeros go only after a decimal point: "1.50" becomes "1.5", while the zeros of "100" stay.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text + u' ' + QString::fromLatin1(units[unit]);
}

QString daysAgo(qint64 days)
{
    if (days <= 0)
        return QStringLiteral("today");
    if (days == 1)
        return QStringLiteral("yesterday");
    return QString::number(days) + QStringLiteral(" days ago");
}

} // namespace tavrin::formatters
