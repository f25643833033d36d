// The cost radar's actions of WibbeltActionProvider.

#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin {

QCoro::Task<ActionResult> WibbeltActionProvider::costScan(Parameters)
{
    CostRadarStore* costs = m_store.findSlice<CostRadarStore>();
    if (!costs)
        co_return ActionResult::failed(u"the cost radar has gone"_qs);
    // The store can be destroyed while the scan is awaited. The QPointer turns null in that case,
    // so after the wait only radar is used, not costs.
    QPointer<CostRadarStore> radar(costs);
    co_await costs->scanCosts(true);
    if (!radar)
        co_return ActionResult::failed(u"the cost radar has gone"_qs);
    // No report counts as 0 projects, so the action still succeeds.
    const qsizetype projects = radar->costReport() ? qsizetype(radar->costReport()->size()) : 0;
    co_return ActionResult::ok(QString::number(projects) + u" projects"_qs);
}

ActionResult WibbeltActionProvider::costSet(const Parameters& parameters)
{
    const std::optional<FolderCache> project = recordOf(parameters);
    const std::optional<QString> item = ActionParameters::text(parameters, u"item"_qs);
    CostRadarStore* costs = m_store.findSlice<CostRadarStore>();
    if (!project || !item || !costs)
        return ActionResult::failed(u"project or item missing"_qs);
    // Unlike project and item, the amount is not checked here; the optional goes to setCost as it
    // is, and setCost decides whether to accept it.
    const std::optional<double> euro = ActionParameters::decimal(ActionParameters::text(parameters, u"euro"_qs), true);
    // A refusal is explained by the store's status message, which is read only after the call.
    if (!costs->setCost(euro, project->path, *item))
        return ActionResult::failed(m_store.state().statusMessage);
    return ActionResult::ok(u"set"_qs);
}

} // namespace tavrin
