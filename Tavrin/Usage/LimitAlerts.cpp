/*
 * Decides which limit notices are due, builds their keys and words them, in free functions that
 * hold no state. dueAlerts reads the sent keys but records nothing, so a caller that does not
 * store a returned key gets the same alert again on the next reading. weekProjection and
 * weekOutlook both assume that use goes on at the average pace since the week began, and both take
 * the elapsed share from weekFraction. The wording functions trust the caller to pass the reading
 * that the decision was made from.
 */
#include "Tavrin/Usage/LimitAlerts.h"

#include "common/Formatters.h"

#include <algorithm>
#include <cmath>

namespace tavrin::ClaudeUsage {

namespace {

constexpr double alertTightPercent = 80;
constexpr double almostFullPercent = 95;
// The pace so far says little in the first tenth of a week, and too little for a "runs out"
// before the first fifth or a quarter used.
constexpr double earliestProjection = 0.1;
constexpr double earliestRunsOut = 0.2;
constexpr double leastPercentToRunOut = 25;
// A week that is full less than an hour before its reset is not worth a warning.
constexpr qint64 runsOutMarginSeconds = 3600;
// Spare quota is told on the week's last day only, from a recent reading.
constexpr qint64 lastDaySeconds = 86400;
constexpr qint64 freshReadingSeconds = 21600;
constexpr int leastSpare = 30;

qint64 roundedAway(double value)
{
    return std::llround(value); // halves away from zero
}

QString alertPercent(const Reading& reading)
{
    return wholePercent(reading.percent) + u'%';
}

QString alertToolPrefix(const QString& tool)
{
    return tool == u"Claude" ? QString() : tool.toLower() + u':';
}

// The elapsed share of the week of a seven-day reading whose reset is still to come.
std::optional<double> weekFraction(const Reading& reading, const QDateTime& now)
{
    // A reset exactly at `now` already counts as past, so a finished week gives no fraction and
    // neither a projection nor an outlook.
    if (reading.window != Window::sevenDay || reading.resetsAt <= now)
        return std::nullopt;
    return weekGone(reading.resetsAt, now);
}

} // namespace

QString alertKey(const Reading& reading, const QString& tool, const QString& kind)
{
    // For "Codex", the seven-day window, reset hour 480000 and kind "95" this gives
    // "codex:seven_day:480000:95". Sent keys are compared as whole strings, so a change to this
    // form makes stored keys stop matching and notices of the current period go out again.
    return alertToolPrefix(tool) + enumToString(reading.window) + u':' + QString::number(resetHour(reading.resetsAt))
        + u':' + kind;
}

QString forecastKey(const Reading& reading, const QString& tool)
{
    return alertKey(reading, tool, QStringLiteral("eta"));
}

QString outlookKey(const Reading& reading, const Outlook& outlook, const QString& tool)
{
    return alertKey(reading, tool,
                    outlook.kind == Outlook::Kind::runsOut ? QStringLiteral("week") : QStringLiteral("spare"));
}

std::vector<DueAlert> dueAlerts(const Limits& limits, const QStringList& sent, const QString& tool)
{
    std::vector<DueAlert> due;
    for (const Reading& reading : limits.readings) {
        if (reading.percent < alertTightPercent)
            continue;
        // One reading yields at most one alert: 96 % is looked up under 95 only. Both bounds are
        // inclusive, so exactly 80 and exactly 95 count as reached.
        const double threshold = reading.percent >= almostFullPercent ? almostFullPercent : alertTightPercent;
        // The key carries the threshold, not the percentage, so readings of 81 and 90 in one
        // window period share a key and alert once.
        const QString key = alertKey(reading, tool, QString::number(qint64(threshold)));
        if (!sent.contains(key))
            due.push_back({reading, threshold, key});
    }
    return due;
}

LimitNotice message(const Reading& reading, const QString& tool, const QDateTime& now)
{
    // Compares with the same constant as dueAlerts, so the wording matches the threshold in the
    // key when both get the same reading.
    const QString state = reading.percent >= almostFullPercent ? QStringLiteral(" limit almost reached")
                                                               : QStringLiteral(" limit getting tight");
    return {tool + state,
            windowLabel(reading.window) + QStringLiteral(": ") + alertPercent(reading)
                + QStringLiteral(" used, resets ") + formatters::resetLabel(reading.resetsAt, now) + u'.'};
}

LimitNotice forecastMessage(const Reading& reading, double minutes, const QString& tool, const QDateTime& now)
{
    // The time in the body comes from the unrounded minutes, 12.5 giving 750000 ms, while the
    // title shows the value of fiveMinuteSteps.
    const QDateTime full = now.addMSecs(roundedAway(minutes * 60000));
    return {tool + QStringLiteral(" limit reached in about ") + QString::number(fiveMinuteSteps(minutes))
                + QStringLiteral(" min"),
            windowLabel(reading.window) + QStringLiteral(": ") + alertPercent(reading)
                + QStringLiteral(" used — at this pace full around ") + formatters::shortTime(full)
                + QStringLiteral(", resets only ") + formatters::resetLabel(reading.resetsAt, now)
                + QStringLiteral(". Save what is running now.")};
}

std::optional<int> weekProjection(const Reading& reading, const QDateTime& now)
{
    const std::optional<double> fraction = weekFraction(reading, now);
    // The lower bound also keeps the division below away from zero.
    if (!fraction || *fraction < earliestProjection)
        return std::nullopt;
    // 30 % used after 0.4 of the week projects to 75. The result is not capped: 60 % after half
    // the week gives 120.
    return int(roundedAway(reading.percent / *fraction));
}

// Running out is tested before spare quota, so a reading that meets the first test never reaches
// the second. A window already at 100 % has nothing left to forecast, and a fraction of zero would
// break the division in the spare branch.
std::optional<Outlook> weekOutlook(const Reading& reading, const QDateTime& now)
{
    const std::optional<double> fraction = weekFraction(reading, now);
    if (!fraction || reading.percent >= 100 || *fraction <= 0)
        return std::nullopt;
    // The minimum percentage also keeps the division by `percent` away from zero.
    if (reading.percent >= leastPercentToRunOut && *fraction >= earliestRunsOut) {
        const QDateTime weekStart = reading.resetsAt.addSecs(-weekSeconds);
        // Scales the time since the week began up to 100 %. With 50 % used after three days the
        // window is full after six, a day before the reset, so it runs out; with 42 % it would
        // take about 7.1 days, which lies past the reset.
        const QDateTime full = weekStart.addMSecs(roundedAway(double(weekStart.msecsTo(now)) * 100 / reading.percent));
        // secsTo is negative when `full` falls after the reset, so that case fails the test as
        // well.
        if (full.secsTo(reading.resetsAt) > runsOutMarginSeconds)
            return Outlook::runsOut(std::max(full, now));
    }
    // `percent` dates from the capture but the fraction from `now`, so with an old reading the
    // pace would look slower and the spare quota larger than it is.
    if (now.secsTo(reading.resetsAt) <= lastDaySeconds && reading.capturedAt.secsTo(now) <= freshReadingSeconds) {
        // 42 % used after 0.9 of the week projects to about 46.7 %, which leaves 53 % unused.
        const qint64 unused = roundedAway(100 - reading.percent / *fraction);
        // Compared after rounding, so 29.5 already counts as 30. The cap below keeps the unused
        // share and the rounded use from adding up to more than 100.
        if (unused >= leastSpare)
            return Outlook::spare(int(std::min(unused, 100 - roundedAway(reading.percent))));
    }
    return std::nullopt;
}

LimitNotice outlookMessage(const Reading& reading, const Outlook& outlook, const QString& tool, bool pullsForward,
                           const QDateTime& now)
{
    const QString reset = formatters::resetLabel(reading.resetsAt, now);
    // `outlook.at` is set for runsOut only and `outlook.unused` for spare only, so each branch may
    // read just its own field.
    if (outlook.kind == Outlook::Kind::runsOut)
        return {tool + QStringLiteral(" week will not last"),
                QStringLiteral("At this pace the weekly limit is full around ")
                    + formatters::resetLabel(outlook.at, now) + QStringLiteral(", and resets only ") + reset
                    + QStringLiteral(" (") + alertPercent(reading)
                    + QStringLiteral(" used). Slow down or move big work to after the reset.")};
    QString body = QStringLiteral("The week ends ") + reset + QStringLiteral(", only ") + alertPercent(reading)
        + QStringLiteral(" used — at this pace about ") + QString::number(outlook.unused)
        + QStringLiteral("% stays unused.");
    if (pullsForward)
        body += QStringLiteral(" Tavrin pulls its own due analyses forward.");
    return {tool + QStringLiteral(" quota going unused"), body};
}

} // namespace tavrin::ClaudeUsage
