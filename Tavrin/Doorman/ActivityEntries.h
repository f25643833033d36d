#pragma once

// The activity feed of the store: each local project's latest commit, push or agent session as
// the steering slice reads them, and the last push of each GitHub repository that has no local
// copy, as the lifecycle's inventory in the read model lists them. A slice that is not attached
// adds nothing.

#include "Tavrin/Doorman/ActivityFeed.h"
#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/ReadModel/InventoryReading.h"

#include <QDateTime>

#include <vector>

namespace tavrin {

class WibbeltStore;

namespace ActivityEntries {

// The repositories without a local copy as feed entries, in order; archived ones are left out.
std::vector<ActivityFeed::Remote> remotes(const std::vector<InventoryRepo>& remoteOnly);
// The lifecycle's inventory; nullptr while no lifecycle is attached.
const InventoryReading* inventory(const WibbeltStore& store);
// The feed of the last `days` days at `now`, newest first.
std::vector<ActivityFeed::Entry> ofStore(const WibbeltStore& store, qint64 days, const QDateTime& now);

} // namespace ActivityEntries

} // namespace tavrin
