/*
 * Words the sidebar badges from plain readings, without touching any store. Each function returns
 * the text and whether it alerts; cloudflare() builds on count(), so zero findings show no badge.
 */
#include "Tavrin/MainWindow/ListBadges.h"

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
    // A missing disk reading counts as Ok, leaving memory pressure to decide.
    const int worst = std::max(int(readings.memoryPressure), int(readings.worstDisk.value_or(MacLevel::Ok)));
    if (readings.claudeLimits) {
        if (const auto reading = readings.claudeLimits->worst()) {
            const double percent = reading->percent;
            const int limitLevel = percent >= 95 ? 2 : percent >= 80 ? 1 : 0;
            // On a tie the agent limit wins: 85 percent is level 1 and beats a disk at 1, but not
            // one at 2. The level uses the unrounded value, so 94.6 is still level 1 though it
            // reads "Claude 95%".
            if (limitLevel > 0 && limitLevel >= worst)
                return {QStringLiteral("Claude ") + QString::number(std::lround(percent)) + u'%', true};
        }
    }
    switch (worst) {
    case 0:
        // A processor busy now is not calm, as the load area says; only a lasting load alerts.
        if (readings.loadIsHigh)
            return SidebarHint{QStringLiteral("Load"), true};
        return readings.cpuHigh ? SidebarHint{QStringLiteral("busy"), false}
                                : SidebarHint{QStringLiteral("calm"), false};
    case 1:
        return {QStringLiteral("low"), true};
    default:
        return {QStringLiteral("critical"), true};
    }
}

std::optional<SidebarHint> cloudflare(bool scanning, bool snapshot, qsizetype findings)
{
    // A later scan keeps the count from the earlier snapshot on show.
    if (scanning && !snapshot)
        return SidebarHint{QStringLiteral("…"), false};
    return count(findings, true);
}

} // namespace tavrin::listBadges
