#include "Tavrin/MainWindow/ListBadges.h"

#include "common/Text.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tavrin::listBadges {

namespace {

QString number(qsizetype value)
{
    return QString::number(value);
}

} // namespace

std::optional<SidebarHint> count(std::optional<qsizetype> value, bool alert)
{
    if (!value || *value <= 0)
        return std::nullopt;
    return SidebarHint{number(*value), alert};
}

SidebarHint machine(const MachineReadings& readings)
{
    const int worst = std::max(int(readings.memoryPressure), int(readings.worstDisk.value_or(MacLevel::Ok)));
    if (readings.claudeLimits) {
        if (const auto reading = readings.claudeLimits->worst()) {
            const double percent = reading->percent;
            const int limitLevel = percent >= 95 ? 2 : percent >= 80 ? 1 : 0;
            if (limitLevel > 0 && limitLevel >= worst)
                return {QStringLiteral("Claude ") + QString::number(std::lround(percent)) + u'%', true};
        }
    }
    switch (worst) {
    case 0:
        return readings.loadIsHigh ? SidebarHint{QStringLiteral("Load"), true}
                                   : SidebarHint{QStringLiteral("calm"), false};
    case 1:
        return {QStringLiteral("low"), true};
    default:
        return {QStringLiteral("critical"), true};
    }
}

std::optional<SidebarHint> soonestGoal(const std::optional<GoalStatus>& goal)
{
    if (!goal)
        return std::nullopt;
    switch (goal->kind) {
    case GoalStatus::Kind::Reached:
        return std::nullopt;
    case GoalStatus::Kind::Overdue:
        return SidebarHint{QStringLiteral("overdue"), true};
    case GoalStatus::Kind::Open:
        break;
    }
    const qint64 days = goal->daysLeft;
    if (days <= 0)
        return SidebarHint{QStringLiteral("today"), false};
    return SidebarHint{text::counted(days, QStringLiteral("day"), QStringLiteral("days")), false};
}

std::optional<SidebarHint> todos(const Todos& todos)
{
    if (todos.due == 0)
        return count(todos.open);
    return SidebarHint{number(todos.due), todos.overdue > 0};
}

std::optional<SidebarHint> cloudflare(bool scanning, bool snapshot, qsizetype findings)
{
    if (scanning && !snapshot)
        return SidebarHint{QStringLiteral("…"), false};
    return count(findings, true);
}

std::optional<SidebarHint> monthlyCost(std::optional<double> euros)
{
    if (!euros || *euros <= 0)
        return std::nullopt;
    return SidebarHint{euro(*euros), false};
}

QString euro(double amount)
{
    const bool whole = std::fabs(amount - std::round(amount)) < 0.005;
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toCurrencyString(amount, QStringLiteral("€"), whole ? 0 : 2);
}

} // namespace tavrin::listBadges
