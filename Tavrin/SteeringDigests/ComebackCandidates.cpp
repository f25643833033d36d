#include "Tavrin/SteeringDigests/ComebackCandidates.h"

#include <QSet>

#include <algorithm>

namespace tavrin::comebackCandidates {

namespace {

using Verdict = PortfolioDecision::Verdict;

QSet<QUuid> continuing(const std::vector<SteeringItem>& items)
{
    QSet<QUuid> ids;
    for (const SteeringItem& item : items) {
        const Verdict verdict = item.decision ? item.decision->verdict : item.proposal.verdict;
        if (!item.frozen && !item.legacyDecided && verdict == Verdict::Weiter)
            ids.insert(item.id);
    }
    return ids;
}

} // namespace

std::vector<PriorityProject> of(const std::vector<PriorityProject>& prioritized, const std::vector<SteeringItem>& items)
{
    const QSet<QUuid> kept = continuing(items);
    std::vector<PriorityProject> candidates;
    std::copy_if(prioritized.begin(), prioritized.end(), std::back_inserter(candidates),
                 [&kept](const PriorityProject& project) {
                     return !project.retired && !project.frozen && project.comebackEligible
                         && kept.contains(project.id);
                 });
    return candidates;
}

std::vector<PriorityProject> top(const std::vector<PriorityProject>& prioritized,
                                 const std::vector<SteeringItem>& items)
{
    std::vector<PriorityProject> candidates = of(prioritized, items);
    if (qsizetype(candidates.size()) > topCount)
        candidates.resize(std::size_t(topCount));
    return candidates;
}

} // namespace tavrin::comebackCandidates
