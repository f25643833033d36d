/*
 * Fills a DoormanPeers with functions that reach the steering, resonance and activity code. Those
 * that need another slice look it up through the store when called, and its absence gives an empty
 * result or ends the call with nothing done. They hold the store by reference, so it must outlive
 * the peers.
 */
#include "Tavrin/Doorman/NeighbourPeers.h"

#include "Tavrin/Lifecycle/ResonanceEngine.h"
#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/NameFamilies.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Steering/SteeringRequests.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

DoormanPeers neighbourPeers(WibbeltStore& store)
{
    DoormanPeers peers;
    peers.now = [&store] { return store.now(); };
    peers.measures = {[](const QString& name) { return SteeringEngine::nameStem(name); },
                      [](const QString& a, const QString& b) { return ResonanceEngine::tokenSimilarity(a, b); }};
    peers.steeringRows = [&store] {
        std::vector<DoormanPeers::SteeringRow> rows;
        const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
        if (!steering)
            return rows;
        // One time serves all rows, so hasDecision is judged at the same moment for each.
        const QDateTime now = steering->now();
        for (const SteeringItem& item : steering->steeringItems()) {
            // The verdict is passed on whatever hasDecision says, as LookAlikeCheck uses the two
            // separately.
            rows.push_back({item.id, item.path, item.decision ? std::optional(item.decision->verdict) : std::nullopt,
                            item.hasDecision(now)});
        }
        return rows;
    };
    // id and mergeInto are taken by value, so they live in the coroutine while it waits. An id
    // without a steering row ends it with no merge recorded.
    peers.chooseMerge = [&store](QUuid id, QString mergeInto) -> QCoro::Task<> {
        const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
        SteeringRequests* requests = SteeringDoor::requests(store);
        if (!steering || !requests)
            co_return;
        const std::vector<SteeringItem>& items = steering->steeringItems();
        const auto row = std::find_if(items.begin(), items.end(),
                                      [&](const SteeringItem& item) { return item.id == id; });
        if (row == items.end())
            co_return;
        QCoro::Task<> choosing = requests->choose(*row, PortfolioDecision::Verdict::Merge, mergeInto);
        co_await choosing;
    };
    peers.claudeActivity = [&store] {
        const ActivityReading* activity = ProjectReadModel::find<ActivityReading>(store);
        return activity ? activity->claudeActivity() : QHash<QString, QDateTime>{};
    };
    return peers;
}

} // namespace tavrin
