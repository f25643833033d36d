/*
 * Picks one project to finish and one to let go from the steering rows. finishPick indexes the
 * continued rows that open goals name, then walks the goals so that their order decides. goPick
 * takes the answer from the kept tallies where these hold, else it ranks the rows itself through
 * stalest. Both work on pointers or indexes into the caller's rows and copy just the picked row.
 */
#include "Tavrin/Goals/GoalPicks.h"

#include "Tavrin/Goals/Goals.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tavrin::Goals {

namespace {

// The first of the rows with the most days since their last work, a row without that figure
// counting as -1; one pass, nothing copied but the pick.
std::optional<SteeringItem> stalest(const std::vector<const SteeringItem*>& rows)
{
    const auto found = std::max_element(rows.begin(), rows.end(), [](const SteeringItem* a, const SteeringItem* b) {
        return a->staleDays.value_or(-1) < b->staleDays.value_or(-1);
    });
    return found == rows.end() ? std::nullopt : std::optional(**found);
}

} // namespace

std::optional<std::pair<SteeringItem, Goal>> finishPick(const std::vector<Goal>& goals,
                                                        const std::vector<SteeringItem>& items)
{
    // Only the folders the open goals name are looked up: they are few, the rows many.
    const std::vector<Goal> pointing = open(goals);
    QSet<QString> named;
    for (const Goal& goal : pointing)
        for (const QString& path : goal.projects)
            named.insert(path);
    if (named.isEmpty())
        return std::nullopt;
    QHash<QString, const SteeringItem*> continued;
    for (const SteeringItem& item : items) {
        const bool candidate = item.decision && item.decision->verdict == PortfolioDecision::Verdict::Weiter
            && !item.frozen;
        // If two rows share a path, the first one counts. The stored pointers stay good because
        // `items` is not changed during the call.
        if (candidate && named.contains(item.path) && !continued.contains(item.path))
            continued.insert(item.path, &item);
    }
    // With the first goal naming A and B and only B continued, B wins, even if a later goal's
    // project stands earlier in the rows.
    for (const Goal& goal : pointing) {
        for (const QString& path : goal.projects) {
            if (const auto found = continued.constFind(path); found != continued.cend())
                return std::make_pair(**found, goal);
        }
    }
    return std::nullopt;
}

std::optional<SteeringItem> goPick(const std::vector<SteeringItem>& items, const QDateTime& now,
                                   const SteeringTallies* kept)
{
    // The tallies hold positions, which mean something only for the very rows they were made from,
    // so holdFor must be asked before indexing.
    if (kept && kept->holdFor(items, now)) {
        const std::optional<size_t> pick = kept->stalestReady() ? kept->stalestReady() : kept->stalestClearStop();
        return pick ? std::optional(items[*pick]) : std::nullopt;
    }
    if (auto pick = stalest(SteeringSlices::readyToArchiveRefs(items)))
        return pick;
    std::vector<const SteeringItem*> stops = SteeringSlices::pendingRefs(SteeringEngine::Confidence::Klar, items, now);
    // Clear proposals can carry other verdicts, so just the stops stay, and forks and foreign
    // repositories drop out before the stalest is chosen.
    std::erase_if(stops, [](const SteeringItem* item) {
        return item->proposal.verdict != PortfolioDecision::Verdict::Stopp || item->isFork
            || item->origin == RepoOrigin::Foreign;
    });
    return stalest(stops);
}

} // namespace tavrin::Goals
