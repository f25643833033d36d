#include "Tavrin/Store/Views/MainSelection.h"

#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::mainSelection {

void follow(RowListView& list, WibbeltStore& store)
{
    QObject::connect(&list, &RowListView::routeChosen, &store,
                     [&store](const QString& route) { store.setMainSelection(route); });
    QObject::connect(&store, &WibbeltStore::changed, &list, [&list, &store](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            list.showSelection(store.state().mainSelection);
    });
    list.showSelection(store.state().mainSelection);
}

} // namespace tavrin::mainSelection
