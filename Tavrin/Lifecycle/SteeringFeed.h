#pragma once

// What steering reads of this feature's facts, as its own plain inputs: the GitHub inventory
// (fork, push date, open work) and the resonance groups with the merge targets their verdicts
// name. The slices hand them to the read model's parts (InventoryReading, ResonanceReading).

#include "Tavrin/Lifecycle/ResonanceState.h"
#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/ReadModel/InventoryRepo.h"
#include "Tavrin/ReadModel/ResonanceGroup.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin::steeringFeed {

std::vector<InventoryRepo> inventory(const std::vector<GitHubRepo>& repos);

std::vector<ResonanceGroup> resonanceGroups(const ResonanceState& state);
// Per group id, the project its verdict says to merge into.
QHash<QUuid, QString> mergeTargets(const ResonanceState& state);

} // namespace tavrin::steeringFeed
