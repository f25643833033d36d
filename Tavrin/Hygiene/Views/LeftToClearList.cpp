/*
 * Keeps its rows in step with the clean-up store: each cleanupChanged rebuilds them through
 * refresh, while a navigation change in the main store only moves the selection.
 */
#include "Tavrin/Hygiene/Views/LeftToClearList.h"

#include "Tavrin/Hygiene/Views/CleanupRows.h"
#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

LeftToClearList::LeftToClearList(WibbeltStore& store, CleanupStore& cleanup, QWidget* parent)
    : SelectingList(store, parent), m_store(store), m_cleanup(cleanup)
{
    setObjectName(QStringLiteral("leftToClearList"));
    connect(&cleanup, &CleanupStore::cleanupChanged, this, &LeftToClearList::refresh);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            followSelection();
    });
    // Fills the list at once, as the signal reports only later changes.
    refresh();
    markRowsShowOnly(); // a row shows its page
}

void LeftToClearList::refresh()
{
    const CleanupList& list = m_cleanup.cleanupList();
    // An empty list clears the first route, so none is left pointing at a removed project.
    setFirstRoute(list.entries.empty() ? std::nullopt
                                       : std::optional(QStringLiteral("clean:") + list.entries.front().projectPath));
    rows().setRows(CleanupRows::listRows(list));
    // Comes after setRows, so the selection is applied to the new rows.
    showSelection(m_store.state().mainSelection);
}

} // namespace tavrin
