/*
 * Reduces steering rows and watch folders to the plain values that the scans take, keeping their
 * order.
 */
#include "Tavrin/Hygiene/HygieneProjects.h"

namespace tavrin::HygieneProjects {

namespace {

// The decision is dereferenced only if hasDecision confirms one for this moment.
PortfolioDecision::Verdict verdictOf(const SteeringItem& item, const QDateTime& now)
{
    return item.hasDecision(now) ? item.decision->verdict : item.proposal.verdict;
}

} // namespace

bool dormant(const SteeringItem& item, const QDateTime& now)
{
    // A frozen row is dormant even when its verdict is Weiter, so flag and label can differ.
    return item.frozen || verdictOf(item, now) != PortfolioDecision::Verdict::Weiter;
}

std::vector<AgentRights::Project> of(const std::vector<SteeringItem>& items, const QDateTime& now)
{
    std::vector<AgentRights::Project> projects;
    for (const SteeringItem& item : items)
        projects.push_back({item.name, item.path, dormant(item, now), PortfolioDecision::label(verdictOf(item, now))});
    return projects;
}

QStringList watchFolderPaths(const std::vector<WatchFolder>& folders)
{
    QStringList paths;
    for (const WatchFolder& folder : folders)
        paths << folder.path;
    return paths;
}

} // namespace tavrin::HygieneProjects
