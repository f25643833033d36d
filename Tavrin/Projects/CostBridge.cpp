/*
 * Connects named actions and snapshot keys to the cost radar slice of a store. The exported record
 * at the end hands over two functions, one building the action table and one filling in the
 * snapshot. The slice is looked up at each run instead of being kept, so a store without it yields
 * a failed action or zero figures.
 */
#include "Tavrin/Projects/CostBridge.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin::CostBridge {

namespace {

using Parameters = BridgeAction::Parameters;

const QString radarGone = QStringLiteral("the cost radar has gone");

QCoro::Task<ActionResult> costScan(WibbeltStore* store)
{
    // The slice can be destroyed while the scan is awaited. The QPointer then turns null, which is
    // why it is tested again after the await.
    QPointer<CostRadarStore> radar(store->findSlice<CostRadarStore>());
    if (!radar)
        co_return ActionResult::failed(radarGone);
    // Passing true skips the age check. While a scan is already running, this call just requests a
    // repeat and returns, and the count then comes from the report held at that moment.
    co_await radar->scanCosts(true);
    if (!radar)
        co_return ActionResult::failed(radarGone);
    const qsizetype projects = radar->costReport() ? qsizetype(radar->costReport()->size()) : 0;
    co_return ActionResult::ok(QString::number(projects) + QStringLiteral(" projects"));
}

ActionResult costSet(WibbeltStore& store, const Parameters& parameters)
{
    const std::optional<FolderCache> project = ActionParameters::project(store, parameters);
    const std::optional<QString> item = ActionParameters::text(parameters, QStringLiteral("item"));
    CostRadarStore* costs = store.findSlice<CostRadarStore>();
    if (!project || !item || !costs)
        return ActionResult::failed(QStringLiteral("project or item missing"));
    // Without an amount, setCost removes the booking, so this is not treated as an error.
    const std::optional<double> euro = ActionParameters::decimal(
        ActionParameters::text(parameters, QStringLiteral("euro")), true);
    if (!costs->setCost(euro, project->path, *item))
        return ActionResult::failed(store.state().statusLine());
    return ActionResult::ok(QStringLiteral("set"));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The actions keep this pointer after the function has returned, so the store must outlive the
    // table.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("costScan"), {ActionClass::reads, [reached](Parameters) { return costScan(reached); }}},
        // An amount is what the user keeps.
        {QStringLiteral("costSet"),
         BridgeAction::now(ActionClass::changesData,
                           [reached](const Parameters& parameters) { return costSet(*reached, parameters); })},
    };
}

void writeKeys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime&)
{
    const auto* radar = store.findSlice<CostRadarStore>();
    QStringList projects;
    CostSum total;
    // Without the slice the three keys are still written, as an empty list, 0.00 and an unknown
    // count of zero.
    if (radar) {
        for (const CostProject& project : radar->costProjectsSorted()) {
            QStringList items;
            for (const CostItem& item : project.items)
                items << item.id;
            // A project reads like shop:Vercel·shop+Domain·example.com, and commas join the
            // projects.
            projects << project.name + u':' + items.join(u'+');
        }
        total = radar->costTotal();
    }
    snapshot[QStringLiteral("costs.projects")] = projects.join(u',');
    // The format does not follow the system's language: 1234.5 reads 1234.50.
    snapshot[QStringLiteral("costs.known")] = QString::asprintf("%.2f", total.known);
    snapshot[QStringLiteral("costs.unknown")] = SnapshotText::number(qint64(total.unknown));
}

} // namespace

} // namespace tavrin::CostBridge

namespace tavrin {

// A const at namespace scope is local to its source file by default; the extern declaration in the
// header is what makes this one visible elsewhere.
const BridgeFeature costBridge{&CostBridge::all, &CostBridge::writeKeys};

} // namespace tavrin
