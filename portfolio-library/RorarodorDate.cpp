/*
 * Turns the loop's stored date texts into points in time and into short English day labels. Every
 * label uses one pattern and one fixed locale, and a text goes through parse() first.
 */
#include "portfolio-library/RorarodorDate.h"

#include "common/Dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace tavrin::RorarodorDate {

namespace {

const QString dayPattern = QStringLiteral("MMM d, yyyy");

QString formatDay(const QDateTime& date)
{
    // The fixed locale keeps month names English whatever language the machine is set to.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, dayPattern);
}

} // namespace

QString now()
{
    return dates::toIso8601(dates::now());
}

std::optional<QDateTime> parse(const QString& text)
{
    // Internet date-times without fractional seconds; the shared parser checks the values.
    static const QRegularExpression dateTime(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    static const QRegularExpression fullDate(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    // The pattern checks the shape alone, and a fraction such as "08:00:00.5Z" already fails it.
    if (dateTime.match(text).hasMatch())
        return dates::parseIso8601(text);
    if (fullDate.match(text).hasMatch()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        // 2025-02-30 has the right shape but is no calendar day, so it is dropped here.
        if (date.isValid())
            return QDateTime(date, QTime(0, 0), QTimeZone::utc());
    }
    return std::nullopt;
}

QString day(const std::optional<QString>& text)
{
    if (!text)
        return QStringLiteral("–");
    const auto date = parse(*text);
    return date ? formatDay(date->toLocalTime()) : *text;
}

// The zone can change the day: "2025-03-01T23:30:00Z" reads as Mar 2, 2025 at +01:00.
QString day(const std::optional<QString>& text, const QTimeZone& zone)
{
    if (!text)
        return QStringLiteral("–");
    const auto date = parse(*text);
    return date ? formatDay(date->toTimeZone(zone)) : *text;
}

// No time or zone is involved, so the day cannot shift.
QString day(QDate date)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, dayPattern);
}

} // namespace tavrin::RorarodorDate
