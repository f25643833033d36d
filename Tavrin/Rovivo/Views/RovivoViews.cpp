/*
 * Registers the report list and the report page with the main window's registry. Both are given as
 * factories that hold references to the store or the registry, so these must outlive the
 * registered entries.
 */
#include "Tavrin/Rovivo/Views/RovivoViews.h"

#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Rovivo/BerichtEntry.h"
#include "Tavrin/Rovivo/RemoteCardFeed.h"
#include "Tavrin/Rovivo/Views/BerichtList.h"
#include "Tavrin/Rovivo/Views/BerichtPage.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

void registerRovivoViews(MainRegistry& registry)
{
    WibbeltStore& store = registry.store();
    MainListEntry entry;
    entry.section = SidebarSection::Today;
    // Counts the entries anew for the `now` it is given instead of keeping a number.
    entry.rowCount = [&store](const QDateTime& now) {
        return qsizetype(
            BerichtEntry::entries(store.state().config.maintenance, RemoteCardFeed::of(store), now).size());
    };
    entry.widget = [&store]() -> QWidget* { return new BerichtList(store); };
    entry.watch.store(StoreAspect::Config);
    registry.lists().add(MainList::Bericht, std::move(entry));
    // The remote orders' page shows the rows the feature keeping the cards adds.
    registry.pages().add(RouteKind::Bericht, [&store, &registry](const QString& kind) -> QWidget* {
        // The sections are asked for when the page builds its content, not at registration, so
        // sections registered after this call are included too.
        return new BerichtPage(store, kind,
                               [&registry] { return registry.sections().make(CompositePage::RemoteOrders, {}); });
    });
}

} // namespace tavrin
