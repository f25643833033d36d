#include "Tavrin/Hygiene/HygieneProjects.h"

namespace tavrin::HygieneProjects {

bool dormant(const SteeringItem& item, const QDateTime& now)
{
    const PortfolioDecision::Verdict verdict = item.hasDecision(now) ? item.decision->verdict : item.proposal.verdict;
    return item.frozen || verdict != PortfolioDecision::Verdict::Weiter;
}

std::vector<AgentRights::Project> of(const std::vector<SteeringItem>& items, const QDateTime& now)
{
    std::vector<AgentRights::Project> projects;
    for (const SteeringItem& item : items)
        projects.push_back({item.name, item.path, dormant(item, now)});
    return projects;
}

} // namespace tavrin::HygieneProjects
