/*
 * Collects what a delete confirmation needs and turns the user's ticks into the plan. The
 * synchronous part reads the folder row and the steering item from the store; gather then scans
 * for traces and, where asked, queries GitHub on a worker, and hands the combined facts to
 * DeleteWarning::of. A file-wide flag admits one gather at a time. After the wait the store may be
 * gone, so it is touched again only once the guard pointer has been checked.
 */
#include "Tavrin/Lifecycle/DeleteRun.h"

#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RepoOwnership.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Concurrently.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {
namespace {

// Read and written on the main thread only.
bool deleteRunGathering = false;

// The pointer leads into the store's own list, so it holds only until that list changes; gather
// uses it before its first suspension and never after.
const FolderCache* deleteRunRow(const WibbeltStore& store, const QUuid& id)
{
    const auto& rows = store.state().cachedFolders;
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const FolderCache& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

// Returns a copy, so the result does not depend on the steering list staying as it is. Absent both
// without a steering reading and without an item for the id.
std::optional<SteeringItem> deleteRunItem(const WibbeltStore& store, const QUuid& id)
{
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
    if (!steering)
        return std::nullopt;
    const auto& items = steering->steeringItems();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const SteeringItem& item) { return item.id == id; });
    if (found == items.end())
        return std::nullopt;
    return *found;
}

// What the worker found: the traces and, when asked, GitHub's word on the fork.
struct DeleteRunFacts {
    std::vector<CloudTrace> traces;
    std::optional<ForkLookup> lookup;
};

} // namespace

std::optional<DeleteWarning::Input> DeleteRun::input(const WibbeltStore& store, const QUuid& id)
{
    const FolderCache* row = deleteRunRow(store, id);
    if (!row)
        return std::nullopt;
    DeleteWarning::Input input;
    input.projectName = row->displayName;
    // Without a steering item the ownership flags keep their defaults, so a project with a slug is
    // then worded as the user's own.
    if (const auto item = deleteRunItem(store, id)) {
        input.notYours = item->notYours();
        input.ownerUnknown = item->origin == RepoOrigin::Unknown;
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

QCoro::Task<std::optional<DeleteRun>> DeleteRun::gather(WibbeltStore& store, QUuid id, bool forkCheck)
{
    auto facts = input(store, id);
    const FolderCache* row = deleteRunRow(store, id);
    if (!facts || !row || deleteRunGathering)
        co_return std::nullopt;
    // True implies a slug, since wantsForkCheck demands one; the status text below relies on that
    // when it dereferences facts->slug.
    const bool asksGitHub = forkCheck && wantsForkCheck(store, id);
    // Nothing suspends between the test of this flag and its setting, so two calls on the main
    // thread cannot both get through.
    deleteRunGathering = true;
    store.reportStatus(
        lcLifecycle(),
        asksGitHub
            ? QStringLiteral("Checking on GitHub whether ") + *facts->slug + QStringLiteral(" is your fork…")
            : QStringLiteral("Checking what ") + facts->projectName + QStringLiteral(" holds outside its folder…"));
    // The closure takes copies of the path, slug, user name and organisations, because the store
    // may change or vanish while the worker runs.
    const WibbeltConfig& config = store.state().config;
    // The trace scan and the fork check wait on different tools, so they run side by side.
    const std::function<DeleteRunFacts()> ask = [path = row->path, asksGitHub, slug = facts->slug.value_or(QString()),
                                                 me = config.githubUsername, orgs = config.githubOrgs] {
        DeleteRunFacts found;
        // The two tasks write different members of found, so they need no lock between them.
        runConcurrently({[&] { found.traces = CloudTraceScanner::projectTraces(path); },
                         [&] {
                             if (asksGitHub)
                                 found.lookup = OwnForkCheck::ownForkCheck(slug, me, orgs);
                         }});
        return found;
    };
    QPointer<QObject> alive(&store);
    DeleteRunFacts found;
    try {
        found = co_await runOnIoPool(ask);
    } catch (...) {
        // A run never leaves the gate shut: every later "Delete…" would be refused.
        deleteRunGathering = false;
        throw;
    }
    // Reset before the check on the store: the flag outlives any store, and returning early with
    // it set would block later runs.
    deleteRunGathering = false;
    if (!alive)
        co_return std::nullopt;
    store.reportStatus(lcLifecycle(), QString());
    // The warning is worded from these facts, so the lookup and traces must be in place before
    // DeleteWarning::of runs. The traces are copied here because the run takes the originals by
    // move.
    facts->lookup = found.lookup;
    facts->traces = found.traces;
    DeleteRun run{id, facts->projectName, DeleteWarning::of(*facts), std::nullopt, std::move(found.traces)};
    if (facts->lookup && facts->lookup->kind == ForkLookup::Kind::own)
        run.fork = facts->lookup->fork;
    co_return run;
}

DeletePlan DeleteRun::plan(bool forkTicked, bool volumesTicked) const
{
    // The values follow the member order of DeletePlan. Volumes need three things at once: the
    // tick, permission to remove Docker leftovers and at least one removable volume.
    DeletePlan plan{
        id,     warning.remoteSlug,    fork.has_value(),
        traces, warning.removesDocker, volumesTicked && warning.removesDocker && !warning.volumes.isEmpty()};
    // For an own fork the warning leaves its remoteSlug empty, so without the tick the plan names
    // no repository and the fork stays on GitHub.
    if (fork && forkTicked)
        plan.remoteSlug = fork->slug;
    return plan;
}

} // namespace tavrin
