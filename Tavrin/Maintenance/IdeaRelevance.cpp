/*
 * Picks the projects whose idea should be judged, words one question for all of them and turns the
 * answer back into verdicts. Candidates are filtered first, then ordered by weight and cut to the
 * limit; their rows feed the prompt, which asks for JSON that parse reads object by object.
 * Results carry only the project's name, so the caller has to match them to the rows it asked
 * about. Nothing here keeps state or writes a record.
 */
#include "Tavrin/Maintenance/IdeaRelevance.h"

#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/Records/ScoreOrReport.h"
#include "common/StatusText.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tavrin::ideaRelevance {

namespace {

// The report's vision wins; the scoring's note stands in when there is no report or the report has
// no vision.
std::optional<QString> vision(const WibbeltData& data)
{
    if (data.report && data.report->vision)
        return data.report->vision;
    return data.scoring.aiNote;
}

// Whole seconds and a zone: what the verdicts are written with.
std::optional<QDateTime> internetDateTime(const QString& text)
{
    // The form is checked before parsing because Qt's ISO parser accepts more: a bare date becomes
    // midnight, and a time without a zone is taken as local time, which would shift the age of a
    // verdict.
    static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(Z|[+-]\d{2}:\d{2})$)"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    return parsed.isValid() ? std::optional(parsed) : std::nullopt;
}

bool dueForCheck(const std::optional<RelevanceVerdict>& verdict, const QDateTime& now)
{
    if (!verdict)
        return true;
    if (verdict->source == RelevanceVerdict::Source::User)
        return false;
    const std::optional<QDateTime> checked = internetDateTime(verdict->checkedAt);
    // A check time that cannot be read makes the verdict due, so a damaged one is replaced rather
    // than kept for good. A verdict exactly 7,776,000 seconds old is due; one stamped in the
    // future is not.
    return !checked || checked->secsTo(now) >= recheckSeconds;
}

QString numberOrDash(const std::optional<qint64>& value)
{
    return value ? QString::number(*value) : QStringLiteral("—");
}

} // namespace

double weight(const FolderCache& row)
{
    if (!row.data)
        return 0;
    const WibbeltData& data = *row.data;
    // Idle days stop counting at 365, so the factor below tops out at 1.8; a project with no known
    // idle time gets 0.8.
    const double idle = double(std::min<qint64>(data.git.staleDays.value_or(0), 365));
    const std::optional<qint64> impact = scoreOrReport(data, &WibbeltScore::impact);
    const std::optional<qint64> gem = scoreOrReport(data, &WibbeltScore::overallGemScore);
    const std::optional<qint64> progress = scoreOrReport(data, &WibbeltScore::progress);
    const std::optional<qint64> effort = scoreOrReport(data, &WibbeltScore::effortToComplete);
    const double idea = 0.45 * double(impact ? *impact : gem.value_or(0));
    const double progressTerm = progress ? 0.3 * double(*progress) : 0.0;
    const double effortTerm = effort ? 0.25 * double(100 - *effort) : 12.5;
    // Impact 80, progress 50, effort 40 and 73 idle days give (0.2 + 0.8) * (36 + 15 + 15) = 66.
    return (idle / 365.0 + 0.8) * (idea + progressTerm + effortTerm);
}

std::vector<FolderCache> candidates(const std::vector<FolderCache>& rows, const QDateTime& now)
{
    std::vector<FolderCache> chosen;
    for (const FolderCache& row : rows) {
        // Rows without data must be dropped here: applyRelevance in the maintenance slice reads
        // the data of each candidate without testing for it.
        if (!row.data || row.data->retired.value_or(false) || !row.gemScore())
            continue;
        if (dueForCheck(row.data->relevance, now))
            chosen.push_back(row);
    }
    // Sorting comes before the cut, so the rows dropped are those of lowest weight.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const FolderCache& a, const FolderCache& b) { return weight(a) > weight(b); });
    if (qsizetype(chosen.size()) > maxCandidates)
        chosen.resize(size_t(maxCandidates));
    return chosen;
}

QString prompt(const std::vector<FolderCache>& candidates, const QDateTime& today)
{
    QStringList lines;
    for (const FolderCache& row : candidates) {
        const WibbeltData data = row.data.value_or(WibbeltData{});
        QString shownVision = vision(data).value_or(QStringLiteral("—"));
        // Each project takes one line of the list; a line break inside its vision would look like
        // the start of another entry.
        shownVision.replace(u'\n', u' ');
        lines << QStringLiteral("- ") + row.displayName + QStringLiteral(": Vision: ") + shownVision
                + QStringLiteral(" | Impact ") + numberOrDash(scoreOrReport(data, &WibbeltScore::impact))
                + QStringLiteral(" | Progress ") + numberOrDash(scoreOrReport(data, &WibbeltScore::progress))
                + QStringLiteral(" | Remaining effort ")
                + numberOrDash(scoreOrReport(data, &WibbeltScore::effortToComplete)) + QStringLiteral(" | idle for ")
                + numberOrDash(data.git.staleDays) + QStringLiteral(" days");
    }
    // The exact name is asked for because it is the only link from an answer back to its project.
    // The date is the UTC day: 00:30 at +02:00 gives the day before.
    return QStringLiteral("You are Tavrin, an honest sparring partner. Judge whether the IDEA behind each project is "
                          "still relevant today — not the code quality, the PREMISE. The world moves on: some ideas "
                          "get swallowed by platform features, others age well.\n\nToday’s date: ")
        + today.toUTC().toString(Qt::ISODate).left(10) + QStringLiteral("\n\nProjects:\n") + lines.join(u'\n')
        + QStringLiteral(
               "\n\nStatus: \"current\" = the idea still makes sense · \"aging\" = the idea is losing relevance (the "
               "trend turns, better alternatives appear) · \"obsolete\" = the idea is outdated (problem solved or "
               "gone, a platform swallowed it).\nBe honest, no hedging. \"reason\": 1 sentence in English, "
               "concrete.\n\nReturn ONLY this JSON (no Markdown, no explanation):\n[{\"name\":\"<exact project "
               "name>\",\"status\":\"current|aging|obsolete\",\"reason\":\"<1 sentence>\"}]");
}

std::optional<RelevanceVerdict::Status> mapStatus(const QString& word)
{
    const QString folded = word.trimmed().toLower();
    if (folded == u"current")
        return RelevanceVerdict::Status::Current;
    if (folded == u"aging")
        return RelevanceVerdict::Status::Aging;
    if (folded == u"obsolete")
        return RelevanceVerdict::Status::Obsolete;
    return std::nullopt;
}

std::vector<Result> parse(const QString& answer)
{
    std::vector<Result> results;
    // Objects are read one by one instead of as the array asked for, so text around them does no
    // harm and an unusable object costs only itself.
    for (const QString& text : JSONRepair::allBalancedObjects(answer)) {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (!document.isObject())
            continue;
        const QJsonObject object = document.object();
        const QJsonValue name = object.value(u"name");
        const QJsonValue status = object.value(u"status");
        const QJsonValue reason = object.value(u"reason");
        // A reason may be absent or null and then ends up empty, but one of another type, such as
        // a number, discards the whole object.
        if (!name.isString() || !status.isString() || !(reason.isUndefined() || reason.isNull() || reason.isString()))
            continue;
        const QString trimmed = name.toString().trimmed();
        const std::optional<RelevanceVerdict::Status> mapped = mapStatus(status.toString());
        if (trimmed.isEmpty() || !mapped)
            continue;
        results.push_back({trimmed, *mapped, reason.toString().trimmed()});
    }
    return results;
}

std::optional<QString> findingLine(qint64 aging, qint64 obsolete)
{
    QStringList parts;
    // A count of zero is left out of the line: 0 aging and 3 obsolete reads "3 obsolete" alone.
    if (aging >= 1)
        parts << QString::number(aging) + QStringLiteral(" aging");
    if (obsolete >= 1)
        parts << QString::number(obsolete) + QStringLiteral(" obsolete");
    if (parts.isEmpty())
        return std::nullopt;
    return statusText::waiting(QStringLiteral("Idea relevance: ") + parts.join(QStringLiteral(", ")));
}

} // namespace tavrin::ideaRelevance
