/*
 * Builds a JSON object of short facts per project from its cached record, an open goal and a
 * README excerpt. projectInfo() picks the enabled projects and looks up goal and excerpt, facts()
 * puts them together with the record, and the helpers add a key only when they have a value for
 * it. A missing key therefore means unknown, and a project without facts drops out.
 */
#include "Tavrin/ReadModel/ProjectFacts.h"

#include "common/Dates.h"
#include "common/EnumText.h"
#include "common/Text.h"

#include <QJsonArray>

namespace tavrin::ProjectFacts {

namespace {

const QString decidedByYou = QStringLiteral("Decided by you");

QString cut(const QString& text, qsizetype length)
{
    return text::graphemePrefix(text, length);
}

// Trimmed and cut; absent when nothing is left.
std::optional<QString> cleaned(const std::optional<QString>& text, qsizetype length)
{
    // Missing and blank text end alike here. Trimming comes before the cut, so leading blanks use
    // up none of the length.
    const QString trimmed = text.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(cut(trimmed, length));
}

std::optional<QString> about(const WibbeltData& record)
{
    // The owner's own words win even when blank: then nothing is said about the project.
    if (record.ownerIntent)
        return cleaned(record.ownerIntent->text, 400);
    // A vision that is present but blank also ends the search, so the AI note is read only when
    // the report has none.
    if (record.report && record.report->vision)
        return cleaned(record.report->vision, 400);
    return cleaned(record.scoring.aiNote, 400);
}

std::optional<QString> next(const WibbeltData& record)
{
    // As in about(), presence decides and not content: a blank action in the report gives no step
    // rather than the suggestion.
    if (record.report && record.report->reEntryAction)
        return cleaned(record.report->reEntryAction, 240);
    return cleaned(record.scoring.aiSuggestion, 240);
}

void addDecision(QJsonObject& facts, const WibbeltData& record)
{
    if (!record.decision)
        return;
    const PortfolioDecision& decision = *record.decision;
    facts.insert(QStringLiteral("verdict"), enumToString(decision.verdict));
    // The set phrase is left out; the comparison is exact, so a reason that differs in one letter
    // is passed on.
    if (decision.reason != decidedByYou)
        facts.insert(QStringLiteral("reason"), cut(decision.reason, 200));
    if (decision.mergeInto)
        facts.insert(QStringLiteral("into"), *decision.mergeInto);
}

void addThreads(QJsonObject& facts, const WibbeltData& record)
{
    if (!record.report || !record.report->threads || record.report->threads->empty())
        return;
    QJsonArray threads;
    for (const OpenThread& thread : *record.report->threads) {
        // At most four threads go in, in the report's order: of six, the last two are dropped.
        if (threads.size() == 4)
            break;
        const QString line = thread.subtitle.isEmpty() ? thread.title
                                                       : thread.title + QStringLiteral(" — ") + thread.subtitle;
        threads.append(cut(line, 160));
    }
    facts.insert(QStringLiteral("threads"), threads);
}

void addRecord(QJsonObject& facts, const WibbeltData& record)
{
    if (const std::optional<QString> text = about(record))
        facts.insert(QStringLiteral("about"), *text);
    addDecision(facts, record);
}

void addProgress(QJsonObject& facts, const WibbeltData& record)
{
    if (const std::optional<QString> step = next(record))
        facts.insert(QStringLiteral("next"), *step);
    addThreads(facts, record);
    if (record.git.staleDays)
        facts.insert(QStringLiteral("staleDays"), *record.git.staleDays);
    // A score of 0 in the scoring still wins over the report's, since the optional is tested and
    // not its number.
    const std::optional<qint64> score = record.scoring.overallGemScore
        ? record.scoring.overallGemScore
        : (record.report ? record.report->overallGemScore : std::nullopt);
    if (score)
        facts.insert(QStringLiteral("score"), *score);
}

} // namespace

QJsonObject facts(const FolderCache& project, const std::optional<OpenGoal>& goal, const std::optional<QString>& readme)
{
    QJsonObject facts;
    if (project.data)
        addRecord(facts, *project.data);
    // The goal comes from outside the record, so a project without data can still have facts.
    if (goal) {
        facts.insert(QStringLiteral("goal"), cut(goal->text, 200));
        facts.insert(QStringLiteral("goalDue"), dates::toUnixSeconds(goal->due));
    }
    if (project.data)
        addProgress(facts, *project.data);
    if (readme)
        facts.insert(QStringLiteral("readme"), *readme);
    return facts;
}

QMap<QString, QJsonObject> projectInfo(const std::vector<FolderCache>& projects, const GoalLookup& goalOf,
                                       const QSet<QString>& readmeFor, const ExcerptLookup& excerptOf)
{
    QMap<QString, QJsonObject> info;
    for (const FolderCache& project : projects) {
        if (!project.enabled)
            continue;
        const std::optional<OpenGoal> goal = goalOf ? goalOf(project.path) : std::nullopt;
        // An empty lookup is skipped, since calling an empty std::function throws; the excerpt is
        // asked for only at the paths in readmeFor.
        const std::optional<QString> readme = readmeFor.contains(project.path) && excerptOf ? excerptOf(project.path)
                                                                                            : std::nullopt;
        const QJsonObject found = facts(project, goal, readme);
        if (!found.isEmpty())
            info.insert(project.path, found);
    }
    return info;
}

} // namespace tavrin::ProjectFacts
