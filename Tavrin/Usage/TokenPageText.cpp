/*
 * Turns summaries and tallies that were computed elsewhere into display text. Nothing is stored
 * here: the current time, the zone and the home folder come in as arguments. Token figures pass
 * through formatters::tokenCount, mostly by way of counted(), so they share one compact form. An
 * absent optional result means that the page has no such line to show.
 */
#include "Tavrin/Usage/TokenPageText.h"

#include "Tavrin/Usage/TokenRollup.h"
#include "common/AbbreviatedPath.h"
#include "common/Formatters.h"

namespace tavrin::TokenPageText {

namespace {

QString counted(const ClaudeUsage::Tally& tally)
{
    // Tally::counted() leaves cache reads out, which is what the footnote tells the reader.
    return formatters::tokenCount(tally.counted());
}

} // namespace

QString periodKey()
{
    return QStringLiteral("claudeTokensPeriod");
}

Period periodOf(const QString& raw)
{
    // The raw text is matched against the names in EnumText<Period>, so "woche" gives the week.
    // Renaming a value there would turn choices that are already stored into today.
    return enumFromString<Period>(raw).value_or(Period::heute);
}

QString periodLabel(Period period)
{
    switch (period) {
    case Period::heute:
        return QStringLiteral("Today");
    case Period::woche:
        return QStringLiteral("Week");
    case Period::monat:
        return QStringLiteral("Month");
    case Period::jahr:
        return QStringLiteral("Year");
    }
    return {};
}

QString when(const std::optional<ClaudeUsage::Summary>& summary, const QDateTime& now)
{
    if (!summary)
        return QStringLiteral("counting");
    return QStringLiteral("counted ") + formatters::relativeNamed(summary->at, now);
}

std::optional<QString> meta(const std::optional<ClaudeUsage::Summary>& summary,
                            const std::optional<PeriodSummary>& period)
{
    QStringList parts;
    if (period)
        parts << periodLabel(period->period) + QStringLiteral(": ") + counted(period->total);
    // The five hours come from the summary, because the history holds whole days only.
    if (summary)
        parts << QStringLiteral("last 5 h ") + counted(summary->lastFiveHours);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" \u00b7 "));
}

std::optional<QString> countedFrom(const PeriodSummary& period, const QDateTime& now, const QTimeZone& zone)
{
    if (!period.firstDay)
        return std::nullopt;
    const QString start = ClaudeTokenHistory::key(ClaudeTokenHistory::periodStart(period.period, now, zone), zone);
    // Day keys are zero-padded, so comparing them as text compares the dates. For the month of
    // 2026-12-15 the start is 2026-12-01: a history from 2026-12-03 gets the note, one from
    // 2026-12-01 does not.
    if (!(start < *period.firstDay))
        return std::nullopt;
    // Claude Code keeps its session logs for 30 days unless told otherwise: a history that
    // begins within that span begins with the first session, and nothing was deleted before it.
    constexpr int logRetentionDays = 30;
    // On 2026-12-20 this is 2026-11-20. A first day of 2026-12-03 is later and is taken as the
    // first session; 2026-11-20 itself or earlier is put down to deleted logs.
    const QString kept = ClaudeTokenHistory::key(now.addDays(-logRetentionDays), zone);
    const QString why = *period.firstDay > kept
        ? QStringLiteral(" \u2014 the first day with a Claude Code session log.")
        : QStringLiteral(" \u2014 Claude Code has already deleted older session logs.");
    return QStringLiteral("Counted from ") + dayLabel(*period.firstDay) + why;
}

QString emptyText(Period period)
{
    return period == Period::heute ? QStringLiteral("No Claude Code session today yet.")
                                   : QStringLiteral("No Claude Code session in this period.");
}

qsizetype projectRowLimit(Period period)
{
    return period == Period::heute ? 12 : 20;
}

LineText modelLine(const ClaudeUsage::NamedTally& model)
{
    return {model.name,
            counted(model.tally) + QStringLiteral(" \u00b7 of which output ")
                + formatters::tokenCount(model.tally.output)};
}

QString footnote(const std::optional<ClaudeUsage::Summary>& summary)
{
    // The bracket with today's figure goes into the middle of the sentence, so the pieces after
    // this one bring their own leading space.
    QString text = QStringLiteral(
        "Counted are input, output and newly written cache from your session logs (~/.claude/projects). Cache reads");
    if (summary)
        text += QStringLiteral(" (today ") + formatters::tokenCount(summary->today.cacheRead) + u')';
    return text
        + QStringLiteral(" are cheap and left out. A click on a project opens its page. How much this counts toward "
                         "the limit is up to Anthropic \u2014 the percentages under Claude Limits are what counts.");
}

QString dayLabel(const QString& key)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QStringList parts = key.split(u'-', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return key;
    bool dayOk = false;
    bool monthOk = false;
    const int day = parts[2].toInt(&dayOk);
    const int month = parts[1].toInt(&monthOk);
    // The month check also guards the array index below. "2026-12-03" reads months[11], and the
    // conversion to a number drops the day's leading zero.
    if (!dayOk || !monthOk || month < 1 || month > 12)
        return key;
    return QLatin1String(months[month - 1]) + u' ' + QString::number(day) + QStringLiteral(", ") + parts[0];
}

ProjectRow projectRow(const ClaudeUsage::NamedTally& folder, const std::vector<TokenProject::Place>& projects,
                      const QString& home)
{
    const TokenProject project = TokenProject::of(folder.name, projects);
    QString tip;
    // An id is there only when a project holds the folder. The empty name, under which Rollup::add
    // files sessions without a folder, must be tested before the last branch, which would show an
    // empty path.
    if (project.id)
        tip = QStringLiteral("Open project page \u00b7 ") + abbreviatedPath(folder.name, home);
    else if (folder.name.isEmpty())
        tip = QStringLiteral("Session without a working folder");
    else
        tip = abbreviatedPath(folder.name, home) + QStringLiteral(" \u2014 no project in the watch folders");
    return {{project.name, counted(folder.tally)}, project.id, tip};
}

} // namespace tavrin::TokenPageText
