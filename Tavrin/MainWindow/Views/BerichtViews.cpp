/*
 * Registers the Bericht list and its page as factories, so widgets and row counts are made only
 * when the registry's users ask for them.
 */
#include "Tavrin/MainWindow/Views/BerichtViews.h"

#include "Tavrin/MainWindow/BerichtEntry.h"
#include "Tavrin/MainWindow/Views/BerichtList.h"
#include "Tavrin/MainWindow/Views/BerichtPage.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerBerichtViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    MainListEntry entry;
    entry.section = SidebarSection::Today;
    // The closures hold the store by reference, so it must outlive them; the count is worked out
    // afresh from the maintenance settings at each call.
    entry.rowCount = [&store](const QDateTime& now) {
        return qsizetype(BerichtEntry::entries(store.state().config.maintenance, {}, now).size());
    };
    entry.widget = [&store]() -> QWidget* { return new BerichtList(store); };
    // The row count above reads nothing from the store but its configuration.
    entry.watch.store(StoreAspect::Config);
    registry.addList(MainList::Bericht, std::move(entry));
    registry.addPage(RouteKind::Bericht,
                     [&store](const QString& kind) -> QWidget* { return new BerichtPage(store, kind); });
}

} // namespace tavrin
