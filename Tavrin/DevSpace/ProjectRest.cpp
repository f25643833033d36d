/*
 * Gathers a project's rest facts from its steering row or its stored record, then derives the
 * label and the active state from them.
 */
#include "Tavrin/DevSpace/ProjectRest.h"

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Store/FolderCache.h"

namespace tavrin {

ProjectRest ProjectRest::of(const FolderCache& project, const SteeringItem* row)
{
    ProjectRest rest;
    // A row replaces the record entirely; the two sources are not mixed field by field.
    if (row) {
        rest.frozen = row->frozen;
        rest.verdict = row->decision ? row->decision->verdict : row->proposal.verdict;
        rest.staleDays = row->staleDays;
        return rest;
    }
    // Without data the defaults stay: not frozen, verdict Weiter, and so not resting.
    if (!project.data)
        return rest;
    rest.frozen = project.data->frozen.value_or(false);
    if (project.data->decision)
        rest.verdict = project.data->decision->verdict;
    rest.staleDays = project.data->git.staleDays;
    return rest;
}

std::optional<QString> ProjectRest::restingVerdict() const
{
    // Frozen hides any verdict.
    if (frozen)
        return QStringLiteral("Frozen");
    switch (verdict) {
    case PortfolioDecision::Verdict::Stopp:
        return QStringLiteral("Stop");
    case PortfolioDecision::Verdict::Merge:
        return QStringLiteral("Merge");
    case PortfolioDecision::Verdict::Park:
        return QStringLiteral("Park");
    case PortfolioDecision::Verdict::Weiter:
        break;
    }
    return std::nullopt;
}

bool ProjectRest::active(bool inSession, const std::optional<QDateTime>& agentLast, const QDateTime& now) const
{
    if (inSession || !rests())
        return true;
    // The division drops the started day, so a session 14 days and 23 hours ago still counts as
    // 14.
    if (agentLast && agentLast->isValid() && agentLast->secsTo(now) / 86400 <= recentDays)
        return true;
    return staleDays && *staleDays <= recentDays;
}

} // namespace tavrin
