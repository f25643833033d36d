/*
 * Rates cached projects and sorts them by priority. appraise() derives a value and the reasons
 * from impact, progress and effort; rate() scales that value by idle time and by the engagement
 * stored for the path, then lets the relevance verdict lower it. prioritized() rates each row and
 * hands the list to the shared ordering.
 */
#include "Tavrin/Store/PriorityList.h"

#include "Tavrin/Store/ProjectOrderings.h"
#include "Tavrin/Store/WatchFolderMatch.h"

#include <algorithm>

namespace tavrin::priorityList {

namespace {

// What the project's idea is worth and why it is worth coming back to.
struct Appraisal {
    double value = 0;
    // Impact, or the gem score when there is no impact, or 0 when both are missing.
    double base = 0;
    QStringList reasons;
};

Appraisal appraise(const FolderCache& row)
{
    const auto impact = row.impact();
    const auto progress = row.progress();
    const auto effort = row.effortToComplete();
    const qint64 stale = row.data && row.data->git.staleDays ? *row.data->git.staleDays : 0;

    Appraisal appraisal;
    appraisal.base = double(impact.value_or(row.gemScore().value_or(0)));
    // Base 80, progress 60 and effort 30 give 36 + 18 + 17.5 = 71.5. Missing progress adds
    // nothing, while missing effort adds 12.5, the same as an effort of 50.
    appraisal.value = 0.45 * appraisal.base + (progress ? 0.3 * double(*progress) : 0.0)
        + (effort ? 0.25 * (100.0 - double(*effort)) : 12.5);

    if (impact && *impact >= 75)
        appraisal.reasons << QStringLiteral("strong idea");
    if (effort && *effort <= 35)
        appraisal.reasons << QStringLiteral("almost done");
    // Added only while there is room: impact 80 and effort 30 have already given two reasons, so
    // progress 60 goes unmentioned. The idle label below is not bound by this limit.
    if (appraisal.reasons.size() < 2 && progress && *progress >= 60)
        appraisal.reasons << QStringLiteral("far along");
    if (const QString idle = idleLabel(stale); !idle.isEmpty())
        appraisal.reasons << idle;
    return appraisal;
}

} // namespace

// Below 30 days the label is empty and callers add no reason. Months are whole blocks of 30 days,
// rounded down: 59 days give "idle for 59d", 89 days "idle for 2 months".
QString idleLabel(qint64 staleDays)
{
    if (staleDays >= 330)
        return QStringLiteral("idle for over a year");
    if (staleDays >= 60)
        return QStringLiteral("idle for %1 months").arg(staleDays / 30);
    if (staleDays >= 30)
        return QStringLiteral("idle for %1d").arg(staleDays);
    return {};
}

PriorityProject rate(const FolderCache& row, const WibbeltConfig& config)
{
    const std::optional<WibbeltData>& data = row.data;
    const qint64 stale = data && data->git.staleDays ? *data->git.staleDays : 0;
    const Appraisal appraisal = appraise(row);
    const qint64 engagement = config.nudgeEngagement.value(row.path, 0);
    // Each engagement point shifts the factor by 0.15 within fixed bounds: 2 gives 1.3, while 4
    // and above stay at 1.6 and -4 and below at 0.4.
    const double engagementFactor = std::clamp(1.0 + 0.15 * double(engagement), 0.4, 1.6);

    PriorityProject project;
    project.id = row.id;
    project.name = row.displayName;
    project.path = row.path;
    project.gemScore = row.gemScore().value_or(0);
    project.staleDays = stale;
    project.comebackEligible = appraisal.value >= 50 && appraisal.base > 54 && engagement >= -2;
    project.comebackReason = appraisal.reasons.join(QStringLiteral(" · "));
    // Idle time scales the value from 0.8 when fresh to 1.8 at 365 days or more. At 73 days the
    // scale is 1.0, so a value of 71.5 with engagement 2 gives 92.95.
    project.priority = (double(std::min<qint64>(stale, 365)) / 365.0 + 0.8) * appraisal.value * engagementFactor;
    if (data && data->relevance) {
        project.relevance = data->relevance->status;
        if (data->relevance->status == RelevanceVerdict::Status::Aging) {
            // Aging halves the priority but leaves comeback eligibility alone; Obsolete clears
            // both. This has to follow the assignments above, which would overwrite it.
            project.priority /= 2;
        } else if (data->relevance->status == RelevanceVerdict::Status::Obsolete) {
            project.priority = 0;
            project.comebackEligible = false;
        }
    }
    project.lastCommitMessage = data ? data->git.lastCommitMessage.value_or(QStringLiteral("—")) : QStringLiteral("—");
    if (data) {
        // The scoring's note wins whenever it is present, and the report's is only the fallback.
        project.aiNote = data->scoring.aiNote ? data->scoring.aiNote
                                              : (data->report ? data->report->aiNote : std::nullopt);
        project.aiSuggestion = data->scoring.aiSuggestion ? data->scoring.aiSuggestion
                                                          : (data->report ? data->report->aiSuggestion : std::nullopt);
        project.githubUrl = data->git.githubUrl;
        project.retired = data->retired.value_or(false);
        project.frozen = data->frozen.value_or(false);
        project.favorite = data->favorite;
        if (data->scan && data->scan->git)
            project.headSha = data->scan->git->head;
    }
    project.parentFolder = watchFolderMatch::parentFolderName(config.watchedFolders, row.path);
    project.tier = row.tier();
    project.retireSuggested = row.retireSuggested();
    return project;
}

std::vector<PriorityProject> prioritized(const std::vector<FolderCache>& cache, const WibbeltConfig& config)
{
    std::vector<PriorityProject> list;
    list.reserve(cache.size());
    for (const FolderCache& row : cache)
        list.push_back(rate(row, config));
    orderings::sortByPriority(list);
    return list;
}

} // namespace tavrin::priorityList
