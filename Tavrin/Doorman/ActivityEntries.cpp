/*
 * Gathers the feed's two inputs from the store and leaves the time window, the choice of date and
 * the sorting to ActivityFeed. Local projects and remote repositories are looked up separately, so
 * when one source is absent the other still fills the feed.
 */
#include "Tavrin/Doorman/ActivityEntries.h"

#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::ActivityEntries {

std::vector<ActivityFeed::Remote> remotes(const std::vector<InventoryRepo>& remoteOnly)
{
    std::vector<ActivityFeed::Remote> made;
    for (const InventoryRepo& repo : remoteOnly) {
        // An empty pushedAt is passed on as it is; ActivityFeed::entries() drops such a repository
        // later.
        if (!repo.isArchived)
            made.push_back({repo.slug, repo.name, repo.pushedAt, repo.url});
    }
    return made;
}

const InventoryReading* inventory(const WibbeltStore& store)
{
    ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->lifecycle().inventory() : nullptr;
}

std::vector<ActivityFeed::Entry> ofStore(const WibbeltStore& store, qint64 days, const QDateTime& now)
{
    std::vector<ActivityFeed::Local> local;
    if (const ActivityReading* activity = ProjectReadModel::find<ActivityReading>(store))
        local = activity->activityLocals();
    std::vector<ActivityFeed::Remote> remote;
    if (const InventoryReading* found = inventory(store))
        remote = remotes(found->remoteOnlyInventory());
    return ActivityFeed::entries(local, remote, days, now);
}

} // namespace tavrin::ActivityEntries
