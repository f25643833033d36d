/*
 * Grades a machine's health and words it for display from the fields already stored in it, without
 * reading anything itself. A value that was not measured adds nothing: it neither raises the level
 * nor appears in the summary. The text helpers at the end format sizes and days for the summary.
 */
#include "Tavrin/Hygiene/FleetMachine.h"

#include <QLocale>

#include <cmath>

namespace tavrin {

// The checks run from strongest to weakest and the first match wins, so 92 percent used is
// critical whatever the problems list holds, and 85 is attention. An unset `online` does not equal
// false, so such a machine is still graded by its values.
FleetMachine::Level FleetMachine::level() const
{
    if (online == false)
        return Level::unknown;
    if (usedPercent && *usedPercent >= 90)
        return Level::critical;
    if ((usedPercent && *usedPercent >= 80) || !problems.isEmpty())
        return Level::attention;
    return Level::ok;
}

QString FleetMachine::summary() const
{
    QStringList parts;
    if (online == false)
        parts.append(offlineSince ? QStringLiteral("Offline since ") + FleetText::day(*offlineSince)
                                  : QStringLiteral("Offline"));
    if (freeGB)
        parts.append(FleetText::gb(*freeGB) + QStringLiteral(" free"));
    // Only the first problem is spelled out; three problems end in "+2".
    if (!problems.isEmpty())
        parts.append(problems.size() > 1
                         ? problems.first() + QStringLiteral(" +") + QString::number(problems.size() - 1)
                         : problems.first());
    return parts.isEmpty() ? QStringLiteral("No values yet") : parts.join(QStringLiteral(" · "));
}

QString toString(FleetMachine::Level level)
{
    switch (level) {
    case FleetMachine::Level::ok:
        return QStringLiteral("ok");
    case FleetMachine::Level::unknown:
        return QStringLiteral("unknown");
    case FleetMachine::Level::attention:
        return QStringLiteral("attention");
    case FleetMachine::Level::critical:
        return QStringLiteral("critical");
    }
    return {};
}

namespace FleetText {

QString gb(double value)
{
    // 1536 becomes "1.5 TB", 244.6 becomes "245 GB".
    if (value >= 1000)
        return QString::asprintf("%.1f TB", value / 1000);
    return QString::number(qint64(std::round(value))) + QStringLiteral(" GB");
}

QString day(const QDateTime& date)
{
    // Converted to local time before the date is taken, so a UTC instant late in the evening can
    // show as the next day.
    return QLocale().toString(date.toLocalTime().date(), QStringLiteral("d MMM"));
}

} // namespace FleetText

} // namespace tavrin
