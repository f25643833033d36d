/*
 * Wraps a route change as an action marked onlyShows; the store is captured by reference and must
 * outlive it.
 */
#include "Tavrin/MainWindow/Views/HeaderAction.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

HeaderAction HeaderAction::selecting(WibbeltStore& store, QString label, QString route)
{
    return {std::move(label), [&store, route = std::move(route)] { store.setMainSelection(route); }, true};
}

} // namespace tavrin
