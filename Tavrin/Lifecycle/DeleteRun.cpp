#include "Tavrin/Lifecycle/DeleteRun.h"

#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/Steering/RepoOwnership.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {
namespace {

// Read and written on the main thread only.
bool deleteRunGathering = false;

const FolderCache* deleteRunRow(const WibbeltStore& store, const QUuid& id)
{
    const auto& rows = store.state().cachedFolders;
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const FolderCache& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

std::optional<SteeringItem> deleteRunItem(const WibbeltStore& store, const QUuid& id)
{
    const SteeringStore* steering = store.findSlice<SteeringStore>();
    if (!steering)
        return std::nullopt;
    const auto& items = steering->steeringItems();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const SteeringItem& item) { return item.id == id; });
    if (found == items.end())
        return std::nullopt;
    return *found;
}

} // namespace

std::optional<DeleteWarning::Input> DeleteRun::input(const WibbeltStore& store, const QUuid& id)
{
    const FolderCache* row = deleteRunRow(store, id);
    if (!row)
        return std::nullopt;
    DeleteWarning::Input input;
    input.projectName = row->displayName;
    if (const auto item = deleteRunItem(store, id)) {
        input.notYours = item->notYours();
        input.isFork = item->isFork;
    }
    if (row->data) {
        input.git = row->data->git;
        if (row->data->git.githubUrl)
            input.slug = RepoOwnership::repoSlug(*row->data->git.githubUrl);
    }
    return input;
}

bool DeleteRun::wantsForkCheck(const WibbeltStore& store, const QUuid& id)
{
    const auto facts = input(store, id);
    return facts && facts->isFork && facts->slug;
}

bool DeleteRun::gathering()
{
    return deleteRunGathering;
}

QCoro::Task<std::optional<DeleteRun>> DeleteRun::gather(WibbeltStore& store, QUuid id)
{
    auto facts = input(store, id);
    if (!facts || deleteRunGathering)
        co_return std::nullopt;
    if (wantsForkCheck(store, id)) {
        deleteRunGathering = true;
        store.setStatusMessage(QStringLiteral("Checking on GitHub whether ") + *facts->slug
                               + QStringLiteral(" is your fork…"));
        const WibbeltConfig& config = store.state().config;
        const std::function<ForkLookup()> check = [slug = *facts->slug, me = config.githubUsername,
                                                   orgs = config.githubOrgs] {
            return OwnForkCheck::ownForkCheck(slug, me, orgs);
        };
        QPointer<QObject> alive(&store);
        const ForkLookup lookup = co_await runOnIoPool(check);
        deleteRunGathering = false;
        if (!alive)
            co_return std::nullopt;
        store.setStatusMessage(QString());
        facts->lookup = lookup;
    }
    DeleteRun run{id, facts->projectName, DeleteWarning::of(*facts), std::nullopt};
    if (facts->lookup && facts->lookup->kind == ForkLookup::Kind::own)
        run.fork = facts->lookup->fork;
    co_return run;
}

} // namespace tavrin
