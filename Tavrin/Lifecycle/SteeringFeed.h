#pragma once

// What steering reads of this feature's facts, as its own plain inputs: the GitHub inventory
// (fork, push date, open work) and the resonance groups with the merge targets their verdicts
// name. The slices hand them over whenever they change.

#include "Tavrin/Lifecycle/GitHubRepo.h"
#include "Tavrin/Lifecycle/ResonanceState.h"
#include "Tavrin/ReadModel/InventoryRepo.h"
#include "Tavrin/ReadModel/ResonanceGroup.h"

#include <QHash>
#include <QUuid>

#include <vector>

namespace tavrin {

class WibbeltStore;

namespace steeringFeed {

std::vector<InventoryRepo> inventory(const std::vector<GitHubRepo>& repos);

struct Resonances {
    std::vector<ResonanceGroup> groups;
    // Per group id, the project its verdict says to merge into.
    QHash<QUuid, QString> mergeTargets;
};
Resonances resonances(const ResonanceState& state);

// Hands them to the steering through the read model; nothing when no steering is attached.
void handInventory(WibbeltStore& store, const std::vector<GitHubRepo>& repos);
void handResonances(WibbeltStore& store, const ResonanceState& state);

} // namespace steeringFeed

} // namespace tavrin
