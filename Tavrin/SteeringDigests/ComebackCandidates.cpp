/*
 * Filters the ranked projects down to those worth returning to, keeping their order. All three
 * entry points run through firstOf and differ in how they learn whether a project continues, from
 * a set built over all items or by looking up one row, and in whether they stop at topCount.
 */
#include "Tavrin/SteeringDigests/ComebackCandidates.h"

#include <QSet>

#include <functional>

#include <optional>

namespace tavrin::comebackCandidates {

namespace {

using Verdict = PortfolioDecision::Verdict;

// A decision outranks the proposal, which counts only while there is none. A frozen or
// legacyDecided item fails whatever its verdict.
bool continues(const SteeringItem& item)
{
    const Verdict verdict = item.decision ? item.decision->verdict : item.proposal.verdict;
    return !item.frozen && !item.legacyDecided && verdict == Verdict::Weiter;
}

QSet<QUuid> continuing(const std::vector<SteeringItem>& items)
{
    QSet<QUuid> ids;
    for (const SteeringItem& item : items) {
        if (continues(item))
            ids.insert(item.id);
    }
    return ids;
}

// The first `limit` candidates in the ranked order; every one without a limit.
std::vector<PriorityProject> firstOf(const std::vector<PriorityProject>& prioritized,
                                     const std::function<bool(const QUuid&)>& kept, std::optional<qsizetype> limit)
{
    std::vector<PriorityProject> candidates;
    for (const PriorityProject& project : prioritized) {
        // Checked before the filter, so once the limit is reached `kept` is not called for another
        // project.
        if (limit && qsizetype(candidates.size()) >= *limit)
            break;
        if (!project.retired && !project.frozen && project.comebackEligible && kept(project.id))
            candidates.push_back(project);
    }
    return candidates;
}

// The set is built once, here, and owned by the returned function, so each test is a lookup and
// `items` is not needed afterwards.
std::function<bool(const QUuid&)> amongContinuing(const std::vector<SteeringItem>& items)
{
    return [kept = continuing(items)](const QUuid& id) { return kept.contains(id); };
}

} // namespace

std::vector<PriorityProject> of(const std::vector<PriorityProject>& prioritized, const std::vector<SteeringItem>& items)
{
    return firstOf(prioritized, amongContinuing(items), std::nullopt);
}

std::vector<PriorityProject> top(const std::vector<PriorityProject>& prioritized,
                                 const std::vector<SteeringItem>& items)
{
    // The tray's mood asks for these after each batch of rows: the rest of the list is never copied.
    return firstOf(prioritized, amongContinuing(items), topCount);
}

std::vector<PriorityProject> top(const std::vector<PriorityProject>& prioritized, const RowOf& rowOf)
{
    return firstOf(
        prioritized,
        [&rowOf](const QUuid& id) {
            // Comes last in firstOf's condition, so rows are looked up only for projects that pass
            // the other tests.
            const SteeringItem* row = rowOf(id);
            return row && continues(*row);
        },
        topCount);
}

} // namespace tavrin::comebackCandidates
