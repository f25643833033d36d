/*
 * Keeps the work list in step with the store. A change of the window of days, the steering rows or
 * the inventory runs refresh(), which rebuilds all the rows, while a navigation change moves only
 * the selection.
 */
#include "Tavrin/Doorman/Views/ArbeitList.h"

#include "Tavrin/Doorman/ActivityEntries.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/Views/ArbeitListRows.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

QDateTime arbeitNow(const WibbeltStore& store)
{
    return steeringNow(store);
}

} // namespace

ArbeitList::ArbeitList(WibbeltStore& store, QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_doorman(store.slice<DoormanStore>())
{
    connect(&m_doorman, &DoormanStore::arbeitDaysChanged, this, &ArbeitList::refresh);
    watchSteering(store, this, [this] { refresh(); });
    // Without an inventory there is nothing to watch, and the list lives from the other signals.
    if (const InventoryReading* inventory = ActivityEntries::inventory(store))
        inventory->watchInventory(this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &ArbeitList::storeChanged);
    refresh();
    showSelection(store.state().mainSelection);
    markRowsShowOnly(); // a row shows its day
}

void ArbeitList::refresh()
{
    // One moment serves the whole pass, so the choice of entries, their age groups and the
    // validity of decisions agree.
    const QDateTime now = arbeitNow(m_store);
    const std::vector<ActivityFeed::Entry> entries = ActivityEntries::ofStore(m_store, m_doorman.arbeitDays(), now);
    const InventoryReading* inventory = ActivityEntries::inventory(m_store);
    const bool loading = inventory && inventory->inventoryLoading();
    // A missing inventory counts as loaded, so an empty list doesn't blame a failed load.
    const bool loaded = !inventory || inventory->inventoryLoaded();
    rows().setRows(ArbeitListRows::rows({entries, steeringItems(m_store), now, loading, loaded}));
    setFirstRoute(entries.empty() ? std::nullopt : std::optional(entries.front().id));
    // The rows were just replaced, so the selection is shown again on the new ones.
    showSelection(m_store.state().mainSelection);
}

// The selection it shows lives with the navigation.
void ArbeitList::storeChanged(StoreAspects aspects)
{
    if (!aspects.testFlag(StoreAspect::Navigation))
        return;
    followSelection();
}

} // namespace tavrin
