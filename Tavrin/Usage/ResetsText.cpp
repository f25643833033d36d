/*
 * Builds the texts from the arguments, with relative times, labels and days left taken from
 * formatters and LimitResets. savedRows() wraps savedLine() for each reset and adds the key, while
 * the other functions stand on their own. `now` is passed in, so lines built together agree on the
 * time.
 */
#include "Tavrin/Usage/ResetsText.h"

#include "Tavrin/Usage/LimitWatch.h"
#include "common/Formatters.h"

namespace tavrin::ResetsText {

namespace {

constexpr qint64 defaultDays = 30;

} // namespace

std::optional<LineText> earlyLine(const std::map<QString, LimitResets::Event>& events, const QString& tool,
                                  const QDateTime& now)
{
    const auto found = events.find(tool);
    if (found == events.end())
        return std::nullopt;
    return LineText{QStringLiteral("Reset early ") + formatters::relativeNamed(found->second.at, now),
                    LimitResets::describe(found->second.windows, now)};
}

LineText savedLine(const SavedReset& reset, const QDateTime& now)
{
    return {QStringLiteral("Free full reset, valid until ") + LimitResets::untilLabel(reset.expiresAt),
            LimitResets::daysLeft(reset.expiresAt, now)};
}

std::vector<SavedRow> savedRows(const std::vector<SavedReset>& resets, const QDateTime& now)
{
    std::vector<SavedRow> rows;
    for (const SavedReset& reset : resets)
        rows.push_back(
            {QStringLiteral("reset:") + reset.id.toString(QUuid::WithoutBraces), reset.id, savedLine(reset, now)});
    return rows;
}

QDateTime defaultUntil(const QDateTime& now)
{
    // Thirty times 86400 seconds from now, of which only the local date is kept: from Jan 5 10:00
    // that is Feb 4.
    const QDate day = now.toLocalTime().addSecs(defaultDays * 86400).date();
    const QDateTime until(day, QTime(23, 0), Qt::LocalTime);
    // A clock change can skip 23:00; an invalid time and a shifted one both fall back to `now`.
    // The regular result is in UTC, while the fallback is returned just as it was passed in.
    return until.isValid() && until.time() == QTime(23, 0) ? until.toUTC() : now;
}

bool offersClaudeUsage(const QString& tool, qsizetype liveResets)
{
    return tool == LimitWatch::claude && liveResets > 0;
}

QString explanation(const QString& tool)
{
    const QString first = QStringLiteral("When the limits drop although no reset was due, Tavrin tells you once. ");
    if (tool == LimitWatch::claude)
        return first
            + QStringLiteral(
                   "A free one-time reset (\u201cReset for free\u201d in Claude \u203a Settings \u203a Usage) is "
                   "invisible to Tavrin: add it here and you get a reminder two days before it expires and "
                   "when a limit gets tight. Claude Code itself cannot apply it.");
    return first
        + QStringLiteral("A free one-time reset you add here gets a reminder two days before it expires and when a "
                         "limit gets tight.");
}

} // namespace tavrin::ResetsText
