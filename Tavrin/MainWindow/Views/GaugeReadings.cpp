/*
 * Turns raw measurements into gauge readings made of a text, an optional bar share and a tint.
 * Nothing is stored, so equal inputs give equal readings. The agents' limits take two steps:
 * worstLimit() reduces them to one percentage and window, and limit() words and colours that
 * result.
 */
#include "Tavrin/MainWindow/Views/GaugeReadings.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/MainWindow/CpuLoad.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace GaugeReadings {

namespace {

// The caller picks the colour for the relaxed level; disk() passes gray, so a volume with enough
// room does not stand out.
QColor levelTint(GaugeLevel level, const QColor& whenOk)
{
    switch (level) {
    case GaugeLevel::knapp:
        return Color::systemOrange();
    case GaugeLevel::kritisch:
        return Color::systemRed();
    case GaugeLevel::ok:
        break;
    }
    return whenOk;
}

} // namespace

GaugeReading cpu(const std::optional<double>& cpuShare)
{
    if (!cpuShare)
        return GaugeReading::absent();
    if (CpuLoad::isHigh(*cpuShare))
        return GaugeReading{QStringLiteral("high"), cpuShare, Color::systemOrange()};
    return GaugeReading{QStringLiteral("calm"), cpuShare, Color::systemGreen()};
}

// The pressure alone decides word and colour; the share only feeds the bar, so a missing share
// still leaves a worded reading.
GaugeReading memory(GaugeLevel pressure, const std::optional<double>& shareInUse)
{
    switch (pressure) {
    case GaugeLevel::knapp:
        return GaugeReading{QStringLiteral("low"), shareInUse, Color::systemOrange()};
    case GaugeLevel::kritisch:
        return GaugeReading{QStringLiteral("critical"), shareInUse, Color::systemRed()};
    case GaugeLevel::ok:
        break;
    }
    return GaugeReading{QStringLiteral("ok"), shareInUse, Color::systemGreen()};
}

GaugeReading disk(const std::optional<VolumeReading>& worstVolume)
{
    if (!worstVolume)
        return GaugeReading::absent();
    std::optional<double> used;
    // An unknown or zero size leaves the bar out and avoids dividing by zero. With 25 of 100 bytes
    // free, the bar stands at 0.75.
    if (worstVolume->totalBytes >= 1)
        used = 1 - worstVolume->freeBytes / worstVolume->totalBytes;
    return GaugeReading{worstVolume->freeText + QStringLiteral(" free"), used,
                        levelTint(worstVolume->level, Color::systemGray())};
}

std::optional<LimitReading> worstLimit(const std::optional<ClaudeUsage::Limits>& limits)
{
    const auto worst = limits ? limits->worst() : std::nullopt;
    if (!worst)
        return std::nullopt;
    return LimitReading{worst->percent,
                        worst->window == ClaudeUsage::Window::fiveHour ? LimitWindow::fiveHour : LimitWindow::sevenDay};
}

QString roundedPercent(double percent)
{
    // The integer cast keeps large values out of exponent notation.
    return QString::number(qint64(std::round(percent)));
}

GaugeReading limit(const std::optional<LimitReading>& worst)
{
    if (!worst)
        return GaugeReading::absent();
    const QString window = worst->window == LimitWindow::fiveHour ? QStringLiteral("5 h") : QStringLiteral("week");
    QColor tint = Color::systemGray();
    // The tint compares the unrounded percentage: 94.6 reads "95%" but is still orange. The red
    // test must come first, since 95 also passes the 80 test.
    if (worst->percent >= 95)
        tint = Color::systemRed();
    else if (worst->percent >= 80)
        tint = Color::systemOrange();
    // At 120 percent the text still says "120%", while the bar stops at 1.0.
    return GaugeReading{roundedPercent(worst->percent) + QStringLiteral("% of ") + window,
                        std::min(worst->percent / 100, 1.0), tint};
}

} // namespace GaugeReadings

} // namespace tavrin
