/*
 * Ties a row list to the store in both directions: a chosen line goes to the store, and
 * followSelection brings the store's selection back.
 */
#include "Tavrin/MainWindow/Views/SelectingList.h"

#include "Tavrin/MainWindow/ListHelpers.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

SelectingList::SelectingList(WibbeltStore& store, QWidget* parent)
    : RowListView(parent), m_store(store), m_list(store.state().mainList)
{
    connect(this, &RowListView::routeChosen, &store, [&store](const QString& route) { store.setMainSelection(route); });
}

void SelectingList::followSelection()
{
    showSelection(m_store.state().mainSelection);
    if (!m_store.state().mainSelection && isVisible())
        selectFirst();
}

void SelectingList::showEvent(QShowEvent* event)
{
    RowListView::showEvent(event);
    selectFirst();
}

void SelectingList::selectFirst()
{
    // m_list was fixed at construction, so a list made for another page than the current one
    // leaves the selection alone.
    if (m_store.state().mainList == m_list)
        listHelpers::selectFirst(m_store, m_firstRoute);
}

} // namespace tavrin
