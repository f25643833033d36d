// The archiving, Trash, resonance and doorman actions of WibbeltActionProvider.

#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Steering/SteeringSlices.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin {

namespace {

// Finds the open match whose newId is the given project; if several share it, the first one wins.
// The match is returned by value, so merging and dismissing work on a copy that does not depend on
// the store's list.
std::optional<Doorman::Match> openMatch(const DoormanStore& doorman, const std::optional<QUuid>& project)
{
    if (!project)
        return std::nullopt;
    for (const Doorman::Match& match : doorman.doormanOpen()) {
        if (match.newId == *project)
            return match;
    }
    return std::nullopt;
}

} // namespace

ActionResult WibbeltActionProvider::steeringArchive(const Parameters&)
{
    std::vector<SteeringItem> ready = SteeringSlices::readyToArchive(m_store.slice<SteeringStore>().steeringItems());
    // Counted before the move below, after which the vector's content is unspecified.
    const qsizetype count = qsizetype(ready.size());
    m_store.slice<LifecycleStore>().archive(std::move(ready)); // runs on by itself
    return ActionResult::ok(u"archiving "_qs + QString::number(count) + u" projects"_qs);
}

QCoro::Task<ActionResult> WibbeltActionProvider::trashCheck(Parameters)
{
    // The store may go away while the checks are awaited. The pointer is then null and the result
    // is not kept, but the count is still answered from the local list.
    QPointer<TrashStore> trash = &m_store.slice<TrashStore>();
    QCoro::Task<std::vector<TrashCheck>> checking = trash->trashChecks(TrashItem::readyToTrash(trash->items()));
    std::vector<TrashCheck> checks = co_await checking;
    // A check without a blocker counts as ready: three checks, one of them blocked, answer "2
    // ready". This must come before the list is moved into the store.
    const auto ready = std::count_if(checks.begin(), checks.end(),
                                     [](const TrashCheck& check) { return !check.blocker; });
    // Kept for the snapshot's "trash.ready" and "trash.blocked".
    if (trash)
        trash->setLastTrashChecks(std::move(checks));
    co_return ActionResult::ok(QString::number(ready) + u" ready"_qs);
}

QCoro::Task<ActionResult> WibbeltActionProvider::steeringTrash(Parameters)
{
    TrashStore& trash = m_store.slice<TrashStore>();
    // Only the projects decided "stop" that may go; never the rest of the portfolio.
    QCoro::Task<TrashBalance> moving = trash.trash(TrashItem::readyToTrash(trash.items()), {});
    // The store is not touched after this await; the answer is made from the balance alone.
    const TrashBalance balance = co_await moving;
    co_return ActionResult::ok(balance.summary());
}

ActionResult WibbeltActionProvider::resonanceVerdict(const Parameters& parameters)
{
    // Without a usable index the first cluster is taken.
    const qint64 index = ActionParameters::wholeNumber(ActionParameters::text(parameters, u"index"_qs)).value_or(0);
    ResonanceStore& resonances = m_store.slice<ResonanceStore>();
    const auto& clusters = resonances.state().resonanceClusters;
    // With 3 clusters the indexes 0 to 2 are valid, and 3 answers "no cluster at index 3 (have
    // 3)". An empty list refuses even the default 0. Negative numbers must be refused here,
    // because the cast to size_t below would turn them into huge positions.
    if (index < 0 || index >= qint64(clusters.size()))
        return ActionResult::failed(u"no cluster at index "_qs + QString::number(index) + u" (have "_qs
                                    + QString::number(clusters.size()) + u')');
    resonances.resonanceVerdict(clusters.at(size_t(index))); // runs on by itself
    return ActionResult::ok(u"verdict requested for cluster "_qs + QString::number(index));
}

QCoro::Task<ActionResult> WibbeltActionProvider::doormanCheck(Parameters)
{
    // The store may be destroyed during either await, so the pointer is tested after each one
    // before it is used again. The sessions are refreshed before the check starts, and the matches
    // are counted only once both have finished.
    QPointer<DoormanStore> doorman = &m_store.slice<DoormanStore>();
    QCoro::Task<> sessions = doorman->refreshSessions();
    co_await sessions;
    if (!doorman)
        co_return ActionResult::failed(u"the doorman has gone"_qs);
    QCoro::Task<> check = doorman->checkDoorman(true);
    co_await check;
    if (!doorman)
        co_return ActionResult::failed(u"the doorman has gone"_qs);
    co_return ActionResult::ok(QString::number(doorman->doormanOpen().size()) + u" matches"_qs);
}

ActionResult WibbeltActionProvider::doormanMerge(const Parameters& parameters)
{
    DoormanStore& doorman = m_store.slice<DoormanStore>();
    const std::optional<Doorman::Match> match = openMatch(doorman, projectOf(parameters));
    // Reached both when the parameters name no known project and when the project has no open
    // match.
    if (!match)
        return ActionResult::failed(u"no match for project"_qs);
    doorman.doormanMerge(*match); // runs on by itself
    return ActionResult::ok(u"doormanMerge"_qs);
}

ActionResult WibbeltActionProvider::doormanDismiss(const Parameters& parameters)
{
    DoormanStore& doorman = m_store.slice<DoormanStore>();
    const std::optional<Doorman::Match> match = openMatch(doorman, projectOf(parameters));
    if (!match)
        return ActionResult::failed(u"no match for project"_qs);
    doorman.doormanDismiss(*match);
    return ActionResult::ok(u"doormanDismiss"_qs);
}

} // namespace tavrin
