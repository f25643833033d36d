/*
 * Keeps the list in step with its sources: a changed report or cost book rebuilds the rows through
 * refresh(), while a navigation change in the store only makes the selection follow.
 */
#include "Tavrin/Projects/Views/KostenList.h"

#include "Tavrin/DesignKit/WaitingRing.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

KostenList::KostenList(WibbeltStore& store, CostRadarStore& costs, CostListRows::MarkOf markOf, QWidget* parent)
    : SelectingList(store, parent), m_costs(costs), m_markOf(std::move(markOf)), m_waiting(waitingRing())
{
    setObjectName(QStringLiteral("kostenList"));
    setHeader(m_waiting);
    connect(&costs, &CostRadarStore::reportChanged, this, &KostenList::refresh);
    connect(&costs, &CostRadarStore::bookChanged, this, &KostenList::refresh);
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Navigation))
            followSelection();
    });
    refresh();
    markRowsShowOnly(); // a row shows its costs
}

bool KostenList::waiting() const
{
    // The ring's own flag, so the answer also holds while the list itself is not on screen.
    return !m_waiting->isHidden();
}

void KostenList::refresh()
{
    const std::vector<CostProject> sorted = m_costs.costProjectsSorted();
    m_waiting->setVisible(!m_costs.costReport());
    // No report is passed as nullopt, a report without projects as an empty list, which keeps "not
    // scanned yet" apart from "nothing found".
    rows().setRows(
        CostListRows::rows(m_costs.costReport() ? std::optional(sorted) : std::nullopt, m_costs.costBook(), m_markOf));
    setFirstRoute(sorted.empty() ? std::nullopt : std::optional(MainRoute::ofProject(sorted.front().id)));
    // Comes after the rows are replaced, as the selection has to land on the new ones.
    showSelection(store().state().mainSelection);
}

} // namespace tavrin
