#include "Tavrin/SteeringDigests/ComebackCandidates.h"

#include <QSet>

#include <optional>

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

// The first `limit` candidates in the ranked order; every one without a limit.
std::vector<PriorityProject> firstOf(const std::vector<PriorityProject>& prioritized,
                                     const std::vector<SteeringItem>& items, std::optional<qsizetype> limit)
{
    const QSet<QUuid> kept = continuing(items);
    std::vector<PriorityProject> candidates;
    for (const PriorityProject& project : prioritized) {
        if (limit && qsizetype(candidates.size()) >= *limit)
            break;
        if (!project.retired && !project.frozen && project.comebackEligible && kept.contains(project.id))
            candidates.push_back(project);
    }
    return candidates;
}

} // namespace

std::vector<PriorityProject> of(const std::vector<PriorityProject>& prioritized, const std::vector<SteeringItem>& items)
{
    return firstOf(prioritized, items, std::nullopt);
}

std::vector<PriorityProject> top(const std::vector<PriorityProject>& prioritized,
                                 const std::vector<SteeringItem>& items)
{
    // The tray's mood asks for these after each batch of rows: the rest of the list is never copied.
    return firstOf(prioritized, items, topCount);
}

} // namespace tavrin::comebackCandidates
