/*
 * Recognizes windows that were reset ahead of time, decides when a saved free reset is worth
 * recalling, and words both. Nothing is remembered here: the caller passes in the previous
 * readings and the sent keys. The "reset:" and "saved:" prefixes keep the two sorts of key apart
 * in the list that withSent trims.
 */
#include "Tavrin/Usage/LimitResets.h"

#include "common/Formatters.h"

namespace tavrin::LimitResets {

namespace {

// The old reset must lie more than ten minutes after the new capture, so a regular reset that
// comes slightly ahead of its stated time does not count as early.
constexpr qint64 resetStillAheadSeconds = 600;
constexpr double smallestResetShare = 20;
// In percentage points, not as a share of the earlier value.
constexpr double smallestDrop = 15;
constexpr qint64 expiryWarningSeconds = 172800;
constexpr double tightPercent = 90;

bool liveUnused(const SavedReset& reset, const QDateTime& now)
{
    // A reset that expires exactly at `now` is already gone.
    return !reset.usedAt && reset.expiresAt > now;
}

QString savedKey(const SavedReset& reset)
{
    // This text is part of stored keys; another letter case or braces would make old keys stop
    // matching and repeat their notices.
    return QStringLiteral("saved:") + reset.id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

WindowReadings byWindow(const ClaudeUsage::Limits& limits)
{
    WindowReadings readings;
    // insert replaces, so if a window occurs twice the last reading wins.
    for (const ClaudeUsage::Reading& reading : limits.readings)
        readings.insert(reading.window, reading);
    return readings;
}

std::vector<Early> early(const WindowReadings& previous, const ClaudeUsage::Limits& current)
{
    std::vector<Early> found;
    for (const ClaudeUsage::Reading& now : current.readings) {
        const auto before = previous.constFind(now.window);
        if (before == previous.constEnd())
            continue;
        const ClaudeUsage::Reading& was = *before;
        // The new reading must be a later capture, and the drop must be both large and at least
        // half. 60 to 25 counts; 60 to 35 does not, being more than half of 60; 20 to 8 does not,
        // being only 12 points.
        if (now.capturedAt > was.capturedAt && now.capturedAt.secsTo(was.resetsAt) > resetStillAheadSeconds
            && was.percent >= smallestResetShare && now.percent <= was.percent - smallestDrop
            && now.percent <= was.percent / 2)
            found.push_back({now.window, was.percent, now.percent, now.resetsAt});
    }
    return found;
}

QString key(const QString& tool, const std::vector<Early>& windows)
{
    QStringList parts;
    for (const Early& window : windows)
        parts << enumToString(window.window) + QString::number(ClaudeUsage::resetHour(window.nextReset));
    const QString first = windows.empty() ? QString() : ClaudeUsage::wholePercent(windows.front().from);
    // A weekly fall from 62 % gives "reset:claude:seven_day480000:62" for reset hour 480000. Hour
    // and earlier percentage tell one early reset from the next.
    return QStringLiteral("reset:") + tool.toLower() + u':' + parts.join(u',') + u':' + first;
}

QString describe(const std::vector<Early>& windows, const QDateTime& now)
{
    QStringList parts;
    for (const Early& window : windows)
        parts << ClaudeUsage::windowLabel(window.window) + u' ' + ClaudeUsage::wholePercent(window.from)
                + QStringLiteral("% \u2192 ") + ClaudeUsage::wholePercent(window.to) + u'%';
    // Guards the front() below; without windows there is no next reset to name.
    if (windows.empty())
        return {};
    return parts.join(QStringLiteral(", ")) + QStringLiteral(". Next regular reset ")
        + formatters::resetLabel(windows.front().nextReset, now) + u'.';
}

std::optional<QString> dueExpiry(const SavedReset& reset, const QStringList& sent, const QDateTime& now)
{
    // Due from exactly 48 hours before the expiry until the expiry itself.
    if (!liveUnused(reset, now) || now.secsTo(reset.expiresAt) > expiryWarningSeconds)
        return std::nullopt;
    const QString key = savedKey(reset) + QStringLiteral(":expiry");
    return sent.contains(key) ? std::nullopt : std::optional(key);
}

std::optional<QString> dueTight(const SavedReset& reset, const ClaudeUsage::Limits& limits, const QStringList& sent,
                                const QDateTime& now)
{
    // Only the fullest window counts, so a change of the fullest window gives a new key and may
    // bring another notice.
    const std::optional<ClaudeUsage::Reading> worst = limits.worst();
    if (!liveUnused(reset, now) || !worst || worst->percent < tightPercent)
        return std::nullopt;
    const QString key = savedKey(reset) + u':' + enumToString(worst->window) + u':'
        + QString::number(ClaudeUsage::resetHour(worst->resetsAt));
    return sent.contains(key) ? std::nullopt : std::optional(key);
}

std::pair<QString, QString> savedMessage(const SavedReset& reset, const std::optional<ClaudeUsage::Reading>& tight,
                                         const QDateTime& now)
{
    const QString until = untilLabel(reset.expiresAt);
    const QString hint = reset.tool == QStringLiteral("Claude")
        ? QStringLiteral(" Use it in Claude \u203a Settings \u203a Usage (not in Claude Code).")
        : QString();
    if (!tight)
        return {QStringLiteral("Free ") + reset.tool + QStringLiteral(" reset expires soon"),
                QStringLiteral("Unused, valid until ") + until + u'.' + hint};
    return {QStringLiteral("Your free ") + reset.tool + QStringLiteral(" reset is waiting"),
            ClaudeUsage::windowLabel(tight->window) + QStringLiteral(": ") + ClaudeUsage::wholePercent(tight->percent)
                + QStringLiteral("% used, regular reset ") + formatters::resetLabel(tight->resetsAt, now)
                + QStringLiteral(". Your free full reset is valid until ") + until + u'.' + hint};
}

QString untilLabel(const QDateTime& date)
{
    return formatters::shortDate(date) + u' ' + formatters::shortTime(date);
}

QString daysLeft(const QDateTime& date, const QDateTime& now)
{
    // Counts local calendar days, not spans of 24 hours: from 23:00 to 01:00 the next morning is
    // "1 day left", from 01:00 to 23:00 on one date "less than a day left". Past dates are raised
    // to 0.
    const qint64 days = std::max<qint64>(0, now.toLocalTime().date().daysTo(date.toLocalTime().date()));
    if (days == 0)
        return QStringLiteral("less than a day left");
    if (days == 1)
        return QStringLiteral("1 day left");
    return QString::number(days) + QStringLiteral(" days left");
}

QStringList withSent(QStringList sent, const QStringList& keys)
{
    // New keys go to the end and the surplus is cut from the front, so the oldest are forgotten
    // first: with room for 40, a list of 39 plus 3 keys loses its first 2.
    sent << keys;
    if (sent.size() > sentKeysKept)
        sent.remove(0, sent.size() - sentKeysKept);
    return sent;
}

QUrl claudeUsageUrl()
{
    return QUrl(QStringLiteral("https://claude.ai/settings/usage"));
}

} // namespace tavrin::LimitResets
