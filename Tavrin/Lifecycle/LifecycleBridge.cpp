/*
 * Offers the lifecycle stores as named actions and writes their state into a snapshot of text
 * keys. An action looks up its slice in the store, hands it the work and answers with a short
 * text. Retiring, archiving and verdicts answer as soon as the work is requested, while the two
 * Trash actions are coroutines that answer after it has ended. trashCheck leaves its checks in
 * TrashStore, where a later snapshot reads them.
 */
#include "Tavrin/Lifecycle/LifecycleBridge.h"

#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

#include <algorithm>

namespace tavrin::LifecycleBridge {

namespace {

using Parameters = BridgeAction::Parameters;
using Snapshot = QMap<QString, QString>;
namespace text = SnapshotText;

const QString projectNotFound = QStringLiteral("project not found");

// Both flip the retired state, whatever it is now.
ActionResult toggleRetired(WibbeltStore& store, const QString& action, const Parameters& parameters)
{
    const std::optional<QUuid> id = ActionParameters::projectId(store, parameters);
    if (!id)
        return ActionResult::failed(projectNotFound);
    store.slice<LifecycleStore>().toggleRetired(*id); // runs on by itself
    // The action name only labels the answer; it does not choose the direction of the flip.
    return ActionResult::ok(action + QStringLiteral(": ") + parameters.value(QStringLiteral("project")));
}

ActionResult archiveProject(WibbeltStore& store, const Parameters& parameters)
{
    const std::optional<QUuid> id = ActionParameters::projectId(store, parameters);
    if (!id)
        return ActionResult::failed(projectNotFound);
    store.slice<LifecycleStore>().archiveProject(*id); // runs on by itself
    return ActionResult::ok(QStringLiteral("archiveProject: ") + parameters.value(QStringLiteral("project")));
}

// Takes no project: it archives what readyToArchive picks from the current steering items. With
// none ready it still passes on the empty list and answers "archiving 0 projects".
ActionResult steeringArchive(WibbeltStore& store, const Parameters&)
{
    std::vector<SteeringItem> ready = SteeringSlices::readyToArchive(steeringItems(store));
    // Read before the move below, after which the size of ready can't be relied on.
    const qsizetype count = qsizetype(ready.size());
    store.slice<LifecycleStore>().archive(std::move(ready)); // runs on by itself
    return ActionResult::ok(QStringLiteral("archiving ") + QString::number(count) + QStringLiteral(" projects"));
}

QCoro::Task<ActionResult> trashCheck(WibbeltStore* store)
{
    // Guarded, because the slice may be destroyed while the checks run; the pointer then reads
    // null and the count is answered without the checks being kept.
    QPointer<TrashStore> trash = &store->slice<TrashStore>();
    QCoro::Task<std::vector<TrashCheck>> checking = trash->trashChecks(TrashItem::readyToTrash(trash->items()));
    std::vector<TrashCheck> checks = co_await checking;
    // A check without a blocker is ready: five checks with two blockers answer "3 ready". Counted
    // before the list is moved away.
    const auto ready = std::count_if(checks.begin(), checks.end(),
                                     [](const TrashCheck& check) { return !check.blocker; });
    // Kept for the snapshot's "trash.ready" and "trash.blocked".
    if (trash)
        trash->setLastTrashChecks(std::move(checks));
    co_return ActionResult::ok(QString::number(ready) + QStringLiteral(" ready"));
}

QCoro::Task<ActionResult> steeringTrash(WibbeltStore* store)
{
    TrashStore& trash = store->slice<TrashStore>();
    // Only the projects decided "stop" that may go; never the rest of the portfolio.
    QCoro::Task<TrashBalance> moving = trash.trash(TrashItem::readyToTrash(trash.items()), {});
    // The slice is not touched again after this wait, so a plain reference is held here where
    // trashCheck has a guarded pointer.
    const TrashBalance balance = co_await moving;
    co_return ActionResult::ok(balance.summary());
}

ActionResult resonanceVerdict(WibbeltStore& store, const Parameters& parameters)
{
    // An index for which wholeNumber gives no value counts as 0, the first cluster.
    const qint64 index =
        ActionParameters::wholeNumber(ActionParameters::text(parameters, QStringLiteral("index"))).value_or(0);
    ResonanceStore& resonances = store.slice<ResonanceStore>();
    const auto& clusters = resonances.state().resonanceClusters;
    // With three clusters 0 to 2 pass and 3 is refused. Without clusters even the default 0 fails
    // here, before at() is reached.
    if (index < 0 || index >= qint64(clusters.size()))
        return ActionResult::failed(QStringLiteral("no cluster at index ") + QString::number(index)
                                    + QStringLiteral(" (have ") + QString::number(clusters.size()) + u')');
    resonances.resonanceVerdict(clusters.at(size_t(index))); // runs on by itself
    return ActionResult::ok(QStringLiteral("verdict requested for cluster ") + QString::number(index));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The actions run after this function has returned, so they hold a pointer to the store, which
    // must outlive them.
    WibbeltStore* reached = &store;
    auto now = [reached](ActionClass actionClass, ActionResult (*run)(WibbeltStore&, const Parameters&)) {
        return BridgeAction::now(actionClass,
                                 [reached, run](const Parameters& parameters) { return run(*reached, parameters); });
    };
    // toggleRetired also takes the action name, so it doesn't fit the function pointer of now. The
    // name is copied into the lambda because the argument is gone by the time the action runs.
    auto toggle = [reached](const QString& name) {
        return BridgeAction::now(ActionClass::changesData, [reached, name](const Parameters& parameters) {
            return toggleRetired(*reached, name, parameters);
        });
    };
    return {
        {QStringLiteral("retire"), toggle(QStringLiteral("retire"))},
        {QStringLiteral("reactivate"), toggle(QStringLiteral("reactivate"))},
        // Archiving and the Trash move folders away.
        {QStringLiteral("archiveProject"), now(ActionClass::destructive, archiveProject)},
        {QStringLiteral("steeringArchive"), now(ActionClass::destructive, steeringArchive)},
        {QStringLiteral("trashCheck"), {ActionClass::reads, [reached](Parameters) { return trashCheck(reached); }}},
        {QStringLiteral("steeringTrash"),
         {ActionClass::destructive, [reached](Parameters) { return steeringTrash(reached); }}},
        {QStringLiteral("resonanceVerdict"), now(ActionClass::changesData, resonanceVerdict)},
    };
}

// From the checks the last "trashCheck" kept.
void trashChecks(Snapshot& s, const WibbeltStore& store)
{
    // Without the slice both keys are still written, as empty texts.
    const auto* trash = store.findSlice<TrashStore>();
    QStringList ready;
    QStringList blocked;
    for (const TrashCheck& check : trash ? trash->lastTrashChecks() : std::vector<TrashCheck>()) {
        if (check.blocker)
            blocked << check.item.name + QStringLiteral(": ") + *check.blocker;
        else
            ready << check.item.name;
    }
    s[QStringLiteral("trash.ready")] = ready.join(QStringLiteral(", "));
    s[QStringLiteral("trash.blocked")] = blocked.join(QStringLiteral(" | "));
}

// A missing slice is tolerated: its counts become 0 and the loading flag false, so those keys are
// written every time. Only cleanup.open is left out when its slice is absent.
void writeKeys(Snapshot& snapshot, const WibbeltStore& store, const QDateTime&)
{
    trashChecks(snapshot, store);
    const auto* resonances = store.findSlice<ResonanceStore>();
    snapshot[QStringLiteral("resonances")] = text::number(
        resonances ? qint64(resonances->state().resonanceClusters.size()) : 0);
    snapshot[QStringLiteral("lifecycle.deleted")] = text::number(store.state().config.deletedProjects);
    const auto* lifecycle = store.findSlice<LifecycleStore>();
    snapshot[QStringLiteral("github.inventoryRequests")] = text::number(
        lifecycle ? qint64(lifecycle->inventoryRequests()) : 0);
    snapshot[QStringLiteral("github.inventoryLoading")] = text::truth(lifecycle && lifecycle->state().inventoryLoading);
    if (const auto* cleanup = store.findSlice<CleanupStore>())
        snapshot[QStringLiteral("cleanup.open")] = SnapshotText::number(cleanup->cleanupList().openCount());
}

} // namespace

} // namespace tavrin::LifecycleBridge

namespace tavrin {

// Both functions sit in an unnamed namespace, so other files reach them through this pair.
const BridgeFeature lifecycleBridge{&LifecycleBridge::all, &LifecycleBridge::writeKeys};

} // namespace tavrin
