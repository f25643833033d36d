/*
 * Derives the project page's lines and buttons from a steering row, the cached folder record and
 * the current time handed in by the caller. Optional data runs through all of it: a missing or
 * unreadable value drops its part of the text or leads to a fallback. lastCommit supplies the
 * commit time that analysisOutdated compares with the deep scan. The result of analysisOutdated
 * then goes into pickUp, which dates its note with it and offers a new analysis. decidedToContinue
 * decides whether the work line is shown.
 */
#include "Tavrin/Projects/ProjectPageTexts.h"

#include "Tavrin/Steering/SteeringTexts.h"
#include "common/Formatters.h"
#include "common/Text.h"

#include <algorithm>

namespace tavrin::ProjectPageTexts {

namespace {

using Verdict = PortfolioDecision::Verdict;

// The verdict word beside an open agent session; empty for Continue.
QString verdictWord(const SteeringItem& item, const QDateTime& now)
{
    // A stored decision may not count at the given time, hence the second test. Such a project
    // reads the same as one without a decision.
    if (!item.decision || !item.hasDecision(now))
        return QStringLiteral("no verdict yet");
    switch (item.decision->verdict) {
    case Verdict::Weiter:
        return {};
    case Verdict::Park:
        return QStringLiteral("parked");
    case Verdict::Stopp:
        return QStringLiteral("stopped");
    case Verdict::Merge:
        return QStringLiteral("marked to merge");
    }
    return {};
}

// Stamps are written without fractional seconds.
std::optional<QDateTime> stampTime(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    // Qt reads an ISO text without an offset as local time; converting to UTC gives the same form
    // whatever the stamp's zone.
    return parsed.toUTC();
}

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

std::optional<QDateTime> lastCommit(const FolderCache* folder)
{
    if (!folder || !folder->data || !folder->data->git.lastCommitDate)
        return std::nullopt;
    return PortfolioDecision::date(*folder->data->git.lastCommitDate);
}

bool decidedToContinue(const SteeringItem& item, const QDateTime& now)
{
    // The order matters: hasDecision is asked first, and the decision is read only when it holds.
    return item.hasDecision(now) && item.decision->verdict == Verdict::Weiter;
}

QString whenLine(const QStringList& sessionTools, const SteeringItem& item, const std::optional<QDateTime>& lastCommit,
                 const QDateTime& now)
{
    QStringList parts;
    // With Claude open, a counting Park and no commit time, the line is "Claude open · parked".
    // Without a session the verdict is left out, even a missing one.
    if (!sessionTools.isEmpty()) {
        parts.append(sessionTools.join(QStringLiteral(", ")) + QStringLiteral(" open"));
        if (const QString word = verdictWord(item, now); !word.isEmpty())
            parts.append(word);
    }
    if (lastCommit)
        parts.append(QStringLiteral("last commit ") + formatters::relativeNamed(*lastCommit, now));
    // Appears only when there is neither an open session nor a commit time; an open session alone
    // is enough to suppress it.
    return parts.isEmpty() ? QStringLiteral("No Git scan yet") : parts.join(QStringLiteral(" · "));
}

bool showsWorkLine(const SteeringItem& item, const QDateTime& now)
{
    return decidedToContinue(item, now) && !item.frozen;
}

WorkLine workLine(const SteeringItem& item, const QStringList& focusPaths, const QDateTime& now)
{
    // Comes before the focus test, so a path on the Focus list has no effect on a project that is
    // not in progress.
    if (!item.inProgress(now))
        return {QStringLiteral("hammer"), QStringLiteral("Not in progress right now"), false};
    QString since;
    // An absent or unreadable start date drops only the "since" part; the line itself stays
    // active.
    if (item.inProgressSince)
        if (const auto date = PortfolioDecision::date(*item.inProgressSince))
            since = QStringLiteral(" since ") + SteeringTexts::day(*date);
    const bool focused = focusPaths.contains(item.path);
    return {focused ? QStringLiteral("scope") : QStringLiteral("hammer.fill"),
            (focused ? QStringLiteral("Focus · in progress") : QStringLiteral("In progress")) + since, true};
}

std::optional<QDateTime> analysisOutdated(const FolderCache* folder)
{
    if (!folder || folder->tier() != Tier::Deep)
        return std::nullopt;
    const std::optional<ScanStamp> stamp = folder->scanStamp(ScanTier::Deep);
    if (!stamp)
        return std::nullopt;
    const std::optional<QDateTime> analysed = stampTime(stamp->at);
    const std::optional<QDateTime> committed = lastCommit(folder);
    // A commit at the very time of the analysis does not outdate it: with both at 10:00 the result
    // is absent, with the commit at 10:01 it is 10:00. The analysis time is returned, not the
    // commit time, because the note in pickUp names that day.
    if (!analysed || !committed || *committed <= *analysed)
        return std::nullopt;
    return analysed;
}

std::optional<QString> reEntryText(const std::optional<ReEntryReport>& report)
{
    if (!report)
        return std::nullopt;
    QStringList parts;
    // An absent part is skipped, so a lone action or a lone why stands without the blank line.
    for (const auto& part : {report->reEntryAction, report->reEntryWhy})
        if (part)
            parts.append(*part);
    if (const QString joined = parts.join(QStringLiteral("\n\n")); !joined.isEmpty())
        return joined;
    if (report->vision)
        return report->vision;
    return report->aiNote;
}

PickUp pickUp(const FolderCache* folder, bool continuing, const std::optional<QDateTime>& outdated,
              const QString& providerDisplayName)
{
    const std::optional<ReEntryReport> report = folder && folder->data ? folder->data->report : std::nullopt;
    PickUp p;
    p.text = reEntryText(report);
    // The note introduces the text, so it is left out when there is none, even if the analysis is
    // outdated.
    if (p.text && outdated)
        p.outdatedNote = QStringLiteral("From the analysis of ") + SteeringTexts::day(*outdated)
            + QStringLiteral(", before your latest commits:");
    if (!p.text) {
        // This note comes from the scoring, not from the report whose own note reEntryText has
        // already tried.
        const std::optional<QString> note = folder && folder->data ? folder->data->scoring.aiNote : std::nullopt;
        p.fallbackIsNote = note.has_value();
        p.fallback = note.value_or(QStringLiteral("Not analyzed yet."));
    }
    // Continuing takes precedence over a suggested action. Otherwise an action that is absent or
    // empty leaves the button at None, even when the vision or the note supplied a text.
    if (continuing) {
        p.first = PickUp::FirstButton::ContinueInClaude;
    } else if (report && nonEmpty(report->reEntryAction)) {
        p.first = PickUp::FirstButton::StartWith;
        p.startWithLabel = QStringLiteral("Start with ") + providerDisplayName;
    }
    // Does not depend on the text: an outdated analysis can be repeated even when only the
    // fallback is shown.
    p.analyzeAgain = outdated.has_value();
    return p;
}

QStringList reEntryFacts(const std::optional<GitSummary>& git, const std::optional<QDateTime>& lastSession,
                         const QStringList& handover, const QDateTime& now)
{
    QStringList lines;
    // The message is required and the date is an addition: a date without a message gives no line.
    if (git && git->lastCommitMessage) {
        QString line = QStringLiteral("Last commit: ") + *git->lastCommitMessage;
        if (const auto date = git->lastCommitDate ? PortfolioDecision::date(*git->lastCommitDate) : std::nullopt)
            line += QStringLiteral(" · ") + formatters::relativeNamed(*date, now);
        lines << line;
    }
    // An unknown count is treated like zero, so neither produces a line.
    if (git && git->uncommittedFilesCount.value_or(0) > 0)
        lines << text::counted(*git->uncommittedFilesCount, QStringLiteral("file"), QStringLiteral("files"))
                + QStringLiteral(" not committed");
    if (git && git->unpushedCommits.value_or(0) > 0)
        lines << text::counted(*git->unpushedCommits, QStringLiteral("commit"), QStringLiteral("commits"))
                + QStringLiteral(" not pushed");
    if (lastSession)
        lines << QStringLiteral("Last Claude session: ") + formatters::relativeNamed(*lastSession, now);
    return lines + handover;
}

std::vector<RoadmapItem> nextSteps(const std::optional<ReEntryReport>& report)
{
    if (!report || !report->roadmap)
        return {};
    std::vector<RoadmapItem> steps;
    // Two passes over the report put the marked steps first without sorting. For A, B (next), C, D
    // (next), E the result is B, D, A, C; the limit of four spans both passes, so E is dropped.
    for (bool next : {true, false})
        for (const RoadmapItem& step : *report->roadmap)
            if (step.isNext == next && steps.size() < 4)
                steps.push_back(step);
    return steps;
}

} // namespace tavrin::ProjectPageTexts
