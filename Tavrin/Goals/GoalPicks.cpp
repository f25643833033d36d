#include "Tavrin/Goals/GoalPicks.h"

#include "Tavrin/Goals/Goals.h"
#include "Tavrin/ReadModel/SteeringSlices.h"

#include <QHash>

#include <algorithm>

namespace tavrin::Goals {

namespace {

std::optional<SteeringItem> stalest(std::vector<SteeringItem> rows)
{
    if (rows.empty())
        return std::nullopt;
    std::stable_sort(rows.begin(), rows.end(), [](const SteeringItem& a, const SteeringItem& b) {
        return a.staleDays.value_or(-1) > b.staleDays.value_or(-1);
    });
    return rows.front();
}

} // namespace

std::optional<std::pair<SteeringItem, Goal>> finishPick(const std::vector<Goal>& goals,
                                                        const std::vector<SteeringItem>& items)
{
    QHash<QString, const SteeringItem*> continued;
    for (const SteeringItem& item : items) {
        const bool candidate = item.decision && item.decision->verdict == PortfolioDecision::Verdict::Weiter
            && !item.frozen;
        if (candidate && !continued.contains(item.path))
            continued.insert(item.path, &item);
    }
    for (const Goal& goal : open(goals)) {
        for (const QString& path : goal.projects) {
            if (const auto found = continued.constFind(path); found != continued.cend())
                return std::make_pair(**found, goal);
        }
    }
    return std::nullopt;
}

std::optional<SteeringItem> goPick(const std::vector<SteeringItem>& items, const QDateTime& now)
{
    if (auto ready = stalest(SteeringSlices::readyToArchive(items)))
        return ready;
    std::vector<SteeringItem> stops = SteeringSlices::pending(SteeringEngine::Confidence::Klar, items, now);
    std::erase_if(stops, [](const SteeringItem& item) {
        return item.proposal.verdict != PortfolioDecision::Verdict::Stopp || item.isFork
            || item.origin == RepoOrigin::Foreign;
    });
    return stalest(std::move(stops));
}

} // namespace tavrin::Goals
