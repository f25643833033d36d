/*
 * Turns limit readings and the pace into display strings, and builds the shell line that records
 * new readings. Absent limits are an expected input for which each page function has its own
 * answer: a fallback text, no value or placeholder rows. Labels depend on the `now` passed in, so
 * they age until the caller asks again with a later time.
 */
#include "Tavrin/Usage/LimitPageText.h"

#include "common/Formatters.h"

#include <algorithm>

namespace tavrin::LimitPageText {

namespace {

QString resets(const ClaudeUsage::Reading& reading, const QDateTime& now)
{
    return QStringLiteral("resets ") + formatters::resetLabel(reading.resetsAt, now);
}

LineText row(const ClaudeUsage::Reading& reading, const QDateTime& now)
{
    return {ClaudeUsage::windowLabel(reading.window) + QStringLiteral(": ") + ClaudeUsage::wholePercent(reading.percent)
                + QStringLiteral("% used"),
            resets(reading, now)};
}

} // namespace

QString when(const std::optional<ClaudeUsage::Limits>& limits, const QString& nothing, const QDateTime& now)
{
    // Must come before the search below: on an empty list max_element returns end(), which may not
    // be dereferenced.
    if (!limits || limits->readings.empty())
        return nothing;
    // Windows can have been captured at different times; the newest capture speaks for the whole
    // page.
    const auto newest = std::max_element(
        limits->readings.begin(), limits->readings.end(),
        [](const ClaudeUsage::Reading& a, const ClaudeUsage::Reading& b) { return a.capturedAt < b.capturedAt; });
    return QStringLiteral("reported ") + formatters::relativeNamed(newest->capturedAt, now);
}

std::optional<QString> meta(const std::optional<ClaudeUsage::Limits>& limits, const QDateTime& now)
{
    const std::optional<ClaudeUsage::Reading> worst = limits ? limits->worst() : std::nullopt;
    if (!worst)
        return std::nullopt;
    return ClaudeUsage::wholePercent(worst->percent) + QStringLiteral("% ") + ClaudeUsage::windowLabel(worst->window)
        + QStringLiteral(" \u00b7 ") + resets(*worst, now);
}

std::vector<LineText> subscriptionRows(const std::optional<ClaudeUsage::Limits>& limits, Rows rows,
                                       const QDateTime& now)
{
    std::vector<LineText> lines;
    // Without limits this mode gives an empty list, while the other still gives one "no current
    // value" line for each window.
    if (rows == Rows::asReported) {
        if (limits)
            for (const ClaudeUsage::Reading& reading : limits->readings)
                lines.push_back(row(reading, now));
        return lines;
    }
    for (const ClaudeUsage::Window window : ClaudeUsage::allWindows) {
        const std::optional<ClaudeUsage::Reading> reading = limits ? limits->reading(window) : std::nullopt;
        lines.push_back(
            reading ? row(*reading, now)
                    : LineText{ClaudeUsage::windowLabel(window) + QStringLiteral(": no current value"), std::nullopt});
    }
    return lines;
}

std::optional<LineText> paceLine(const std::optional<ClaudeUsage::PaceReading>& pace)
{
    if (!pace)
        return std::nullopt;
    return LineText{QStringLiteral("Pace: ") + ClaudeUsage::paceLabel(pace->level), pace->text};
}

QString statusLineCommand(const QString& limitsFile, const QString& home)
{
    QString file = limitsFile;
    // The added slash makes "/home/a" match "/home/a/x" but not "/home/ab/x". An empty home would
    // match each absolute path, hence the check before it. mid() keeps the slash, which gives
    // "$HOME/x".
    if (!home.isEmpty() && file.startsWith(home + u'/'))
        file = QStringLiteral("$HOME") + file.mid(home.size());
    // The calling script must have put the status JSON in $input, and its shell must support <( ).
    // jq keeps the two known windows, stamps them with the current time and lays them over the old
    // content, so a window missing from the input keeps its last value. Without any window jq
    // prints nothing, the -s test fails and the old file stays. Writing to a .tmp file and then
    // moving it keeps readers from seeing a half-written file.
    return QStringLiteral("f=\"") + file
        + QStringLiteral("\"; echo \"$input\" | jq -c --slurpfile old <(cat \"$f\" 2>/dev/null || echo '{}') "
                         "'(.rate_limits // {}) | with_entries(select(.key == \"five_hour\" or .key == \"seven_day\") "
                         "| .value.captured_at = now) as $n | if ($n | length) > 0 then ($old[0] // {}) + $n else "
                         "empty end' > \"$f.tmp\" 2>/dev/null && [ -s \"$f.tmp\" ] && mv \"$f.tmp\" \"$f\"");
}

} // namespace tavrin::LimitPageText
