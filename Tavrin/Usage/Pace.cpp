/*
 * Condenses the five-hour and weekly readings into one verdict with a short text. The checks run
 * from most to least pressing and the first match wins, so their order is part of the result. A
 * five-hour window about to fill outranks the week, while one that is merely high is weighed among
 * the week's own checks.
 */
#include "Tavrin/Usage/Pace.h"

#include <algorithm>
#include <cmath>

namespace tavrin::ClaudeUsage {

namespace {

// Before this share of the week has gone, a lead in points counts more than the ratio.
constexpr double earlyWeek = 0.2;

PaceReading fiveHourText(PaceLevel level, const Reading& fiveHour)
{
    return {level, QStringLiteral("5-hour window ") + wholePercent(fiveHour.percent) + QStringLiteral("% used")};
}

// The verdict of a week whose reset is still ahead.
PaceReading weekPace(const Reading& week, const std::optional<Reading>& fiveHour, const QDateTime& now)
{
    const double gone = std::clamp(weekGone(week.resetsAt, now), 0.0, 1.0);
    const QString text = wholePercent(week.percent) + QStringLiteral("% used, ") + wholePercent(100 * gone)
        + QStringLiteral("% of the week gone");
    const double lead = week.percent - 100 * gone;
    // 100 means an even pace: 60 % used at half the week gives 120, the share the week would end
    // at. At the very start it is 0, which avoids dividing by zero and leaves the lead to decide.
    const double ratio = gone > 0 ? week.percent / gone : 0;
    const bool early = gone < earlyWeek;
    if (week.percent >= 95)
        return {PaceLevel::brake, text};
    // With 10 % of the week gone, 23 % used is a lead of 13 and a ratio of 230, so brake. With 1 %
    // gone, 2 % used has a ratio of 200 but a lead of 1, and stays on track.
    if (early ? (lead >= 25 || (lead >= 12 && ratio >= 200)) : ratio >= 130)
        return {PaceLevel::brake, text};
    if (fiveHour && fiveHour->percent >= 80)
        return fiveHourText(PaceLevel::easeOff, *fiveHour);
    if (early ? (gone >= 0.05 && lead >= 4 && ratio >= 130) : ratio >= 105)
        return {PaceLevel::easeOff, text};
    // A low share says little in the first quarter of the week, so the advice to use more waits
    // until then.
    if (ratio <= 70 && gone >= 0.25)
        return {PaceLevel::useMore, text};
    return {PaceLevel::onTrack, text};
}

} // namespace

QString paceLabel(PaceLevel level)
{
    switch (level) {
    case PaceLevel::useMore:
        return QStringLiteral("Use more");
    case PaceLevel::onTrack:
        return QStringLiteral("On track");
    case PaceLevel::easeOff:
        return QStringLiteral("Ease off");
    case PaceLevel::brake:
        return QStringLiteral("Brake");
    }
    return {};
}

std::optional<PaceReading> pace(const Limits& limits, std::optional<double> fiveHourEta, const QDateTime& now)
{
    const std::optional<Reading> fiveHour = limits.reading(Window::fiveHour);
    const std::optional<Reading> week = limits.reading(Window::sevenDay);
    if (fiveHour && fiveHourEta && *fiveHourEta <= 60) {
        return PaceReading{PaceLevel::brake,
                           QStringLiteral("5-hour window full in about ")
                               + QString::number(fiveMinuteSteps(*fiveHourEta)) + QStringLiteral(" min")};
    }
    if (fiveHour && fiveHour->percent >= 95)
        return fiveHourText(PaceLevel::brake, *fiveHour);
    // A week whose reset has passed describes an old period and is ignored, leaving the five-hour
    // share to decide.
    if (week && week->resetsAt > now)
        return weekPace(*week, fiveHour, now);
    if (fiveHour && fiveHour->percent >= 80)
        return fiveHourText(PaceLevel::easeOff, *fiveHour);
    return std::nullopt;
}

} // namespace tavrin::ClaudeUsage
