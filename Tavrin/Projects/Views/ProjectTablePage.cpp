/*
 * Hosts one ProjectListView, built from the store's table request, and swaps it for a new one when
 * that request changes. The store's change signal drives everything: on a navigation change the
 * page first clears the ticked rows if the table was just left, then follow() compares requests.
 * m_request and m_shown hold what was last seen, so both decisions are made against the previous
 * state.
 */
#include "Tavrin/Projects/Views/ProjectTablePage.h"

#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Projects/Views/ProjectListView.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QVBoxLayout>

namespace tavrin {

ProjectTablePage::ProjectTablePage(WibbeltStore& store, TableHints hints, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_hints(std::move(hints)),
      m_request(store.state().mainTable),
      m_shown(MainRoute::parse(store.state().mainSelection).kind == RouteKind::Table)
{
    setObjectName(QStringLiteral("projectTablePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list = new ProjectListView(store, m_request, m_hints, this);
    column->addWidget(m_list);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (!aspects.testFlag(StoreAspect::Navigation))
            return;
        // m_shown must still hold the old answer here: ticks go on the step from shown to not
        // shown, not on each navigation elsewhere.
        const bool shown = MainRoute::parse(m_store.state().mainSelection).kind == RouteKind::Table;
        if (m_shown && !shown)
            dropTicks();
        m_shown = shown;
        follow();
    });
}

// The ticks are this table's: once it is gone nobody sees them, so the scans and batches
// outside it must not work on them either.
void ProjectTablePage::dropTicks()
{
    if (!m_store.state().selectedProjectIds.isEmpty())
        m_store.set(&StoreState::selectedProjectIds, QSet<QUuid>());
}

void ProjectTablePage::follow()
{
    const MainTableRequest& request = m_store.state().mainTable;
    if (request == m_request)
        return;
    m_request = request;
    // m_list still names the old list here, so it has to be retired before the pointer is
    // overwritten.
    WidgetSwap::retire(m_list);
    m_list = new ProjectListView(m_store, m_request, m_hints, this);
    layout()->addWidget(m_list);
    Q_EMIT listBuilt(m_list);
}

void registerProjectTable(MainRegistry& registry, TableHints hints)
{
    WibbeltStore& store = registry.store();
    // The store is captured by reference and must outlive the registered factory; the hints are
    // copied into it.
    registry.pages().add(RouteKind::Table,
                         [&store, hints](const QString&) -> QWidget* { return new ProjectTablePage(store, hints); });
}

} // namespace tavrin
