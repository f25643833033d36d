/*
 * Runs automation actions by name. execute() looks first among the actions the features registered
 * on the bridge, then in the provider's own table, and refuses a guarded one outside the test
 * bundle before it runs. actionClasses() merges the same two sources, and refusal() words the
 * answer for both.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "HarniskRunApp/HarniskRunApp.h"
#include "Tavrin/Automation/TestBundle.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

// The store is kept by reference and the registry by address, so both must outlive the provider.
WibbeltActionProvider::WibbeltActionProvider(WibbeltStore& store, const MainRegistry* registry)
    : m_store(store), m_registry(registry)
{
    using Self = WibbeltActionProvider;
    constexpr ActionClass reads = ActionClass::reads;
    constexpr ActionClass changesData = ActionClass::changesData;
    m_entries = {
        {u"reloadCaches"_qs, {&Self::reloadCaches, reads}},
        {u"reportError"_qs, {&Self::reportError, changesData}},
    };
}

const MainRegistry& WibbeltActionProvider::registry() const
{
    return m_registry ? *m_registry : MainWindow::registry();
}

QMap<QString, ActionClass> WibbeltActionProvider::actionClasses() const
{
    QMap<QString, ActionClass> classes;
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry)
        classes.insert(entry.key(), entry->actionClass);
    // Inserted after the own entries, so a registered action replaces one of the same name. This
    // agrees with execute(), which also lets the registered action win.
    for (const auto& [name, action] : registry().bridge().actions())
        classes.insert(name, action.actionClass);
    return classes;
}

QString WibbeltActionProvider::refusal(const QString& action) const
{
    const auto& registered = registry().bridge().actions();
    const auto feature = registered.find(action);
    // A feature may bring its own wording; an empty one falls back to the general sentence.
    if (feature != registered.end() && !feature->second.refusal.isEmpty())
        return feature->second.refusal;
    return TestBundle::refusal(action);
}

QStringList WibbeltActionProvider::availableActions() const
{
    // Neither reloadCaches nor reportError is listed, though execute() runs both.
    return {u"triage"_qs,           u"deepAnalyze"_qs,     u"fullAnalysis"_qs,   u"retire"_qs,
            u"reactivate"_qs,       u"openEditor"_qs,      u"potential"_qs,      u"demand"_qs,
            u"implementation"_qs,   u"setupCheck"_qs,      u"marketing"_qs,      u"archiveProject"_qs,
            u"resonanceVerdict"_qs, u"maintenanceTick"_qs, u"chatSend"_qs,       u"missionGenerate"_qs,
            u"missionStatus"_qs,    u"steeringAccept"_qs,  u"steeringDecide"_qs, u"steeringUndo"_qs,
            u"steeringArchive"_qs,  u"missionStart"_qs,    u"missionApprove"_qs, u"missionCancel"_qs};
}

QCoro::Task<ActionResult> WibbeltActionProvider::execute(QString action, QMap<QString, QString> parameters)
{
    // The guard comes before any parameter is read.
    const auto& registered = registry().bridge().actions();
    if (const auto feature = registered.find(action); feature != registered.end()) {
        const BridgeAction& run = feature->second;
        if (run.guarded() && !TestBundle::isTestBundle())
            co_return ActionResult::failed(refusal(action));
        QCoro::Task<ActionResult> answer = run.run(std::move(parameters));
        co_return co_await answer;
    }
    const auto found = m_entries.constFind(action);
    if (found == m_entries.cend())
        co_return ActionResult::failed(u"unknown action: "_qs + action);
    // With the entries made in the constructor, reloadCaches runs in every bundle and reportError
    // only in the test bundle.
    if (found->actionClass != ActionClass::reads && !TestBundle::isTestBundle())
        co_return ActionResult::failed(refusal(action));
    // An entry holds one of two kinds of method. An immediate one is called and answered at once;
    // after this test only the awaited kind is left, so std::get below finds what it asks for.
    if (const auto* immediate = std::get_if<Immediate>(&found->run))
        co_return (this->**immediate)(parameters);
    // The parameters are moved into the task, so nothing may read them here afterwards.
    QCoro::Task<ActionResult> awaited = (this->*std::get<Awaited>(found->run))(std::move(parameters));
    co_return co_await awaited;
}

ActionResult WibbeltActionProvider::reloadCaches(const Parameters&)
{
    m_store.cache().refreshCache(); // runs on by itself
    return ActionResult::ok(u"reloaded"_qs);
}

ActionResult WibbeltActionProvider::reportError(const Parameters& parameters)
{
    runapp::HarniskRunApp* kit = runapp::HarniskRunApp::shared();
    if (!kit)
        return ActionResult::failed(u"the run-time kit is not configured"_qs);
    // The default stands in only for an absent key; a message given as empty is reported as empty.
    const QString message = parameters.value(u"message"_qs, u"automation test error"_qs);
    kit->report(runapp::ReportedError{u"AutomationError"_qs, message},
                ActionParameters::text(parameters, u"diagnostics"_qs));
    // The answer repeats the message, so a caller sees which text was reported, the default
    // included.
    return ActionResult::ok(u"reported: "_qs + message);
}

} // namespace tavrin
