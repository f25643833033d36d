/*
 * Turns a seven-day reading into one sentence, trying the outlook first and the plain projection
 * second. Each lookup may come back empty, and the caller then gets no sentence rather than a
 * placeholder.
 */
#include "Tavrin/Usage/WeekForecast.h"

#include "Tavrin/Usage/LimitAlerts.h"

namespace tavrin::ClaudeUsage {

namespace {

// Up to this projected share the week is comfortably enough.
constexpr int comfortablePercent = 89;

} // namespace

std::optional<QString> weekForecast(const std::optional<Limits>& limits, const QString& tool, bool pullsForward,
                                    const QDateTime& now)
{
    const std::optional<Reading> week = limits ? limits->reading(Window::sevenDay) : std::nullopt;
    if (!week)
        return std::nullopt;
    if (const std::optional<Outlook> outlook = weekOutlook(*week, now))
        return outlookMessage(*week, *outlook, tool, pullsForward, now).body;
    const std::optional<int> projected = weekProjection(*week, now);
    if (!projected)
        return std::nullopt;
    // Reached only when weekOutlook() gave nothing, so a projection above 100 is worded as
    // provisional instead of as a warning.
    if (*projected > 100)
        return QStringLiteral("At this pace the week would be full before the reset \u2014 still early in the week, "
                              "that can change.");
    // A projected 89 still reads "fine"; 90 to 100 reads "tight, but enough".
    return QStringLiteral("At this pace the week ends at about ") + QString::number(*projected) + u'%'
        + (*projected <= comfortablePercent ? QStringLiteral(" \u2014 fine.")
                                            : QStringLiteral(" \u2014 tight, but enough."));
}

} // namespace tavrin::ClaudeUsage
