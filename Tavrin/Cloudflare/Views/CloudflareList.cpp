/*
 * Keeps the list's rows in step with the Cloudflare store. Snapshot, scan and change signals run
 * refresh(), which renews the rows, the fallback route and the shown selection in that order. A
 * navigation change in the main store only follows the selection, without new rows.
 */
#include "Tavrin/Cloudflare/Views/CloudflareList.h"

#include "Tavrin/Cloudflare/CloudflareStore.h"
#include "Tavrin/Cloudflare/Views/CloudflareListRows.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

CloudflareList::CloudflareList(WibbeltStore& store, CloudflareStore& cloudflare, QWidget* parent)
    : SelectingList(store, parent), m_cloudflare(cloudflare)
{
    setObjectName(QStringLiteral("cloudflareList"));
    connect(&cloudflare, &CloudflareStore::snapshotChanged, this, &CloudflareList::refresh);
    connect(&cloudflare, &CloudflareStore::scanChanged, this, &CloudflareList::refresh);
    connect(&cloudflare, &CloudflareStore::changesChanged, this, &CloudflareList::refresh);
    connect(&store, &WibbeltStore::changed, this, &CloudflareList::storeChanged);
    connect(this, &RowListView::actionChosen, this, &CloudflareList::runAction);
    refresh();
    markRowsShowOnly(); // a row shows its zone
}

void CloudflareList::refresh()
{
    rows().setRows(CloudflareListRows::rows(m_cloudflare, m_allWorkers, store().now()));
    setFirstRoute(CloudflareListRows::firstRoute(m_cloudflare));
    showSelection(store().state().mainSelection);
}

void CloudflareList::storeChanged(StoreAspects aspects)
{
    if (aspects.testFlag(StoreAspect::Navigation))
        followSelection();
}

void CloudflareList::runAction(const QString& key, const QString&)
{
    // Other action keys are ignored. The toggle flips m_allWorkers, which lives only in this
    // widget, so a new list starts with the short Workers section again.
    if (key != CloudflareListRows::workersToggleKey())
        return;
    m_allWorkers = !m_allWorkers;
    refresh();
}

} // namespace tavrin
