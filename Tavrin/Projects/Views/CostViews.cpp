/*
 * Connects the cost radar to the main window with a list entry, a refresh step and a way for the
 * radar to open a list. The entry is a set of closures that hold the store by reference, so the
 * store must outlive them. The entry's callbacks look up the CostRadarStore slice when they are
 * called and have an answer for its absence.
 */
#include "Tavrin/Projects/Views/CostViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Projects/CostRadar.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Projects/Views/CostLine.h"
#include "Tavrin/Projects/Views/KostenList.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/Views/PathVerdictMark.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

MainListEntry costsEntry(WibbeltStore& store)
{
    MainListEntry entry;
    entry.section = SidebarSection::CleanUp;
    entry.widget = [&store]() -> QWidget* {
        CostRadarStore* costs = store.findSlice<CostRadarStore>();
        if (!costs)
            return nullptr;
        return new KostenList(
            store, *costs, [&store](const QString& path) { return pathVerdictMark(store, path, steeringNow(store)); });
    };
    entry.rowCount = [&store](const QDateTime&) {
        const CostRadarStore* costs = store.findSlice<CostRadarStore>();
        return costs ? qsizetype(costs->costProjectsSorted().size()) : 0;
    };
    entry.text = [&store](const QDateTime&) {
        const CostRadarStore* costs = store.findSlice<CostRadarStore>();
        // Without the slice monthlyBadge() gets no value, which keeps a missing figure apart from
        // a known sum of 0.
        return ListText{CostRadar::monthlyBadge(costs ? std::optional(costs->costTotal().known) : std::nullopt),
                        std::nullopt};
    };
    entry.headerActions = [&store]() -> std::vector<HeaderAction> {
        CostRadarStore* costs = store.findSlice<CostRadarStore>();
        // No button is offered while a scan runs; scanningChanged is watched below because this
        // answer depends on it.
        if (!costs || costs->costScanning())
            return {};
        return {{QStringLiteral("Check Again"), [costs] { costs->scanCosts(true); }}};
    };
    // Coming on screen scans unless the last scan is younger than an hour.
    entry.shown = [&store] {
        if (CostRadarStore* costs = store.findSlice<CostRadarStore>())
            costs->scanCosts(false);
    };
    entry.watch.slice(&CostRadarStore::reportChanged)
        .slice(&CostRadarStore::bookChanged)
        .slice(&CostRadarStore::scanningChanged);
    return entry;
}

} // namespace

// Gives null for an id that the radar does not hold for this path. The new line has no parent, so
// the caller must place it or delete it.
QWidget* makeCostLine(CostRadarStore& costs, const QString& path, const QString& itemId)
{
    const std::optional<CostItem> item = costs.costItem(path, itemId);
    return item ? new CostLine(costs, path, *item) : nullptr;
}

void registerCostViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    registry.lists().add(MainList::Kosten, costsEntry(store));
    registry.steps().addRefresh(QStringLiteral("scanCosts"), [&store]() -> QCoro::Task<> {
        if (CostRadarStore* costs = store.findSlice<CostRadarStore>())
            co_await costs->scanCosts(false);
    });
    // Looked up once, at registration, unlike the callbacks above: the slice has to exist by now
    // for the radar to get its list shower.
    if (CostRadarStore* costs = store.findSlice<CostRadarStore>())
        costs->setListShower([](MainList list, std::optional<QString> select) { MainWindow::show(list, select); });
}

} // namespace tavrin
