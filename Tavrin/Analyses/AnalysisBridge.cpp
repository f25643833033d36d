/*
 * Maps action names to functions that start analyses on the store's slices and report the outcome
 * as text. Most actions answer as soon as the analysis has been started, so their success says
 * nothing about its result; the batch alone waits for its end. Project names are resolved first,
 * and an unknown one fails the action before anything starts. The actions keep a pointer to the
 * store, which must outlive them.
 */
#include "Tavrin/Analyses/AnalysisBridge.h"

#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Analyses/DeepBatch.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin::AnalysisBridge {

namespace {

using Parameters = BridgeAction::Parameters;

// Both outcomes count as success; only the text tells the caller whether this call started the
// scan.
ActionResult triage(WibbeltStore& store)
{
    // A scan already under way goes on; the caller waits for that one to end.
    if (!store.scans().aiScan())
        return ActionResult::ok(
            QStringLiteral("a scan was already running: no triage started, the running scan goes on"));
    return ActionResult::ok(QStringLiteral("triage (fast pass) started"));
}

ActionResult deepAnalyze(WibbeltStore& store, const Parameters& parameters)
{
    // The id is looked up at each call, so a project that has since gone is reported as not found.
    const std::optional<QUuid> id = ActionParameters::projectId(store, parameters);
    if (!id)
        return ActionResult::failed(QStringLiteral("project not found"));
    store.slice<AnalysisStore>().deepAnalyze(*id, true);
    return ActionResult::ok(QStringLiteral("deep analysis started"));
}

// Takes the parameters by value and the store as a pointer, because the coroutine goes on after
// its caller has returned and a reference to the parameters could dangle.
QCoro::Task<ActionResult> deepBatch(WibbeltStore* store, Parameters parameters)
{
    const std::optional<QString> names = ActionParameters::text(parameters, QStringLiteral("projects"));
    // One unknown name refuses the whole batch: with three names of which one is not found, none
    // is analysed, and the answer lists the missing one.
    QStringList unknown;
    const QSet<QUuid> ids = names ? ActionParameters::projectsNamed(*store, *names, &unknown) : QSet<QUuid>();
    if (!unknown.isEmpty())
        co_return ActionResult::failed(QStringLiteral("project not found: ") + unknown.join(QStringLiteral(", ")));
    const std::vector<ProjectScanner::DiscoveredProject>& discovered = store->state().discoveredProjects;
    // Without a "projects" parameter the batch is every discovered project. It is a copy, so a new
    // discovery during the run does not alter it. Names that are known but match no discovered
    // project leave it empty, which fails below.
    std::vector<ProjectScanner::DiscoveredProject> batch = names ? DeepBatch::selected(discovered, ids) : discovered;
    if (batch.empty())
        co_return ActionResult::failed(QStringLiteral("no projects to analyse"));
    QCoro::Task<bool> running = store->slice<AnalysisStore>().runDeepBatch(
        std::move(batch), ActionParameters::flagOne(ActionParameters::text(parameters, QStringLiteral("force"))));
    const bool ended = co_await running;
    // The batch's closing status line says what it did.
    const QString status = store->state().statusLine();
    // Success and failure carry the same status line; only the batch's return value decides
    // between them.
    co_return ended ? ActionResult::ok(status) : ActionResult::failed(status);
}

// An analysis of the named project, started on the analysis slice; `message` once it runs.
BridgeAction single(WibbeltStore* store, void (AnalysisStore::*start)(QUuid), const QString& message)
{
    // Wraps the analyses that take nothing but a project id. The member pointer and the message
    // are copied into the action, as it is called long after this function has returned.
    return BridgeAction::now(ActionClass::reads, [store, start, message](const Parameters& parameters) {
        const std::optional<QUuid> id = ActionParameters::projectId(*store, parameters);
        if (!id)
            return ActionResult::failed(QStringLiteral("project not found"));
        (store->slice<AnalysisStore>().*start)(*id);
        return ActionResult::ok(message);
    });
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The lambdas copy this pointer instead of referring to the local parameter. deepAnalyze has
    // its own function because its method takes a second argument, which single() cannot pass.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("triage"),
         BridgeAction::now(ActionClass::reads, [reached](const Parameters&) { return triage(*reached); })},
        {QStringLiteral("deepAnalyze"),
         BridgeAction::now(ActionClass::reads,
                           [reached](const Parameters& parameters) { return deepAnalyze(*reached, parameters); })},
        {QStringLiteral("deepBatch"),
         {ActionClass::reads, [reached](Parameters parameters) { return deepBatch(reached, std::move(parameters)); }}},
        {QStringLiteral("fullAnalysis"),
         single(reached, &AnalysisStore::runFullAnalysis, QStringLiteral("full analysis started"))},
        {QStringLiteral("potential"),
         single(reached, &AnalysisStore::analyzePotential, QStringLiteral("potential analysis started"))},
        {QStringLiteral("demand"),
         single(reached, &AnalysisStore::validateDemand, QStringLiteral("demand validation started"))},
        {QStringLiteral("implementation"),
         single(reached, &AnalysisStore::analyzeImplementation, QStringLiteral("implementation audit started"))},
        {QStringLiteral("setupCheck"),
         single(reached, &AnalysisStore::runSetupCheck, QStringLiteral("setup check started"))},
        {QStringLiteral("marketing"),
         single(reached, &AnalysisStore::analyzeMarketing, QStringLiteral("marketing analysis started"))},
    };
}

} // namespace

} // namespace tavrin::AnalysisBridge

namespace tavrin {

// Hands over the function and not a finished map, so the actions are built only once a store is
// there to bind them to.
const BridgeFeature analysisBridge{&AnalysisBridge::all, nullptr};

} // namespace tavrin
