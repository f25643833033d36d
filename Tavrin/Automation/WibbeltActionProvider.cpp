#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "HarniskRunApp/HarniskRunApp.h"
#include "Tavrin/AI/ReEntryActions.h"
#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Analyses/DeepBatch.h"
#include "Tavrin/Automation/AutomationBridge.h"
#include "Tavrin/Automation/TestBundle.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

const QString projectNotFound = QStringLiteral("project not found");

} // namespace

WibbeltActionProvider::WibbeltActionProvider(WibbeltStore& store, const MainRegistry* registry)
    : m_store(store), m_registry(registry)
{
    using Self = WibbeltActionProvider;
    constexpr ActionClass reads = ActionClass::reads;
    constexpr ActionClass changesData = ActionClass::changesData;
    constexpr ActionClass destructive = ActionClass::destructive;
    m_entries = {
        {u"triage"_qs, {&Self::triage, reads}},
        {u"deepAnalyze"_qs, {&Self::deepAnalyze, reads}},
        {u"deepBatch"_qs, {&Self::deepBatch, reads}},
        {u"fullAnalysis"_qs, {&Self::fullAnalysis, reads}},
        {u"retire"_qs, {&Self::retire, changesData}},
        {u"reactivate"_qs, {&Self::reactivate, changesData}},
        {u"openEditor"_qs, {&Self::openEditor, reads}},
        {u"potential"_qs, {&Self::potential, reads}},
        {u"demand"_qs, {&Self::demand, reads}},
        {u"implementation"_qs, {&Self::implementation, reads}},
        {u"setupCheck"_qs, {&Self::setupCheck, reads}},
        {u"marketing"_qs, {&Self::marketing, reads}},
        {u"archiveProject"_qs, {&Self::archiveProject, destructive}},
        {u"resonanceVerdict"_qs, {&Self::resonanceVerdict, changesData}},
        {u"steeringArchive"_qs, {&Self::steeringArchive, destructive}},
        {u"trashCheck"_qs, {&Self::trashCheck, reads}},
        {u"steeringTrash"_qs, {&Self::steeringTrash, destructive}},
        {u"tickRows"_qs, {&Self::tickRows, reads}},
        {u"askDelete"_qs, {&Self::askDelete, reads}},
        {u"reloadCaches"_qs, {&Self::reloadCaches, reads}},
        {u"reportError"_qs, {&Self::reportError, changesData}},
        {u"doormanCheck"_qs, {&Self::doormanCheck, reads}},
        {u"doormanMerge"_qs, {&Self::doormanMerge, changesData}},
        {u"doormanDismiss"_qs, {&Self::doormanDismiss, changesData}},
        {u"costScan"_qs, {&Self::costScan, reads}},
        {u"sessionsScan"_qs, {&Self::sessionsScan, reads}},
        {u"toolCheck"_qs, {&Self::toolCheck, reads}},
        {u"costSet"_qs, {&Self::costSet, changesData}},
        {u"savedResetAdd"_qs, {&Self::savedResetAdd, changesData}},
        {u"savedResetUsed"_qs, {&Self::savedResetUsed, changesData}},
        {u"claudeUsageRefresh"_qs, {&Self::claudeUsageRefresh, reads}},
        {u"goalSheet"_qs, {&Self::goalSheet, reads}},
        {u"goalSet"_qs, {&Self::goalSet, changesData}},
        {u"goalReached"_qs, {&Self::goalReached, changesData}},
        {u"goalExtend"_qs, {&Self::goalExtend, changesData}},
        {u"todoAdd"_qs, {&Self::todoAdd, changesData}},
        {u"todoDone"_qs, {&Self::todoDone, changesData}},
        {u"todoSheet"_qs, {&Self::todoSheet, reads}},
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
    for (const auto& [name, action] : registry().actions())
        classes.insert(name, action.actionClass);
    return classes;
}

QString WibbeltActionProvider::refusal(const QString& action) const
{
    const auto& registered = registry().actions();
    const auto feature = registered.find(action);
    if (feature != registered.end() && !feature->second.refusal.isEmpty())
        return feature->second.refusal;
    return TestBundle::refusal(action);
}

QStringList WibbeltActionProvider::availableActions() const
{
    return actionClasses().keys();
}

QCoro::Task<ActionResult> WibbeltActionProvider::execute(QString action, QMap<QString, QString> parameters)
{
    // The guard comes before any parameter is read.
    const auto& registered = registry().actions();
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
    if (found->actionClass != ActionClass::reads && !TestBundle::isTestBundle())
        co_return ActionResult::failed(refusal(action));
    if (const auto* immediate = std::get_if<Immediate>(&found->run))
        co_return (this->**immediate)(parameters);
    QCoro::Task<ActionResult> awaited = (this->*std::get<Awaited>(found->run))(std::move(parameters));
    co_return co_await awaited;
}

std::optional<FolderCache> WibbeltActionProvider::recordOf(const Parameters& parameters) const
{
    return ActionParameters::project(m_store, parameters);
}

std::optional<QUuid> WibbeltActionProvider::projectOf(const Parameters& parameters) const
{
    const std::optional<FolderCache> found = recordOf(parameters);
    return found ? std::optional(found->id) : std::nullopt;
}

ActionResult WibbeltActionProvider::triage(const Parameters&)
{
    m_store.scans().aiScan();
    return ActionResult::ok(u"triage (fast pass) started"_qs);
}

ActionResult WibbeltActionProvider::deepAnalyze(const Parameters& parameters)
{
    const std::optional<QUuid> id = projectOf(parameters);
    if (!id)
        return ActionResult::failed(projectNotFound);
    m_store.slice<AnalysisStore>().deepAnalyze(*id, true);
    return ActionResult::ok(u"deep analysis started"_qs);
}

QCoro::Task<ActionResult> WibbeltActionProvider::deepBatch(Parameters parameters)
{
    const std::optional<QString> names = ActionParameters::text(parameters, u"projects"_qs);
    QStringList unknown;
    const QSet<QUuid> ids = names ? projectsNamed(*names, &unknown) : QSet<QUuid>();
    if (!unknown.isEmpty())
        co_return ActionResult::failed(u"project not found: "_qs + unknown.join(u", "_qs));
    const std::vector<ProjectScanner::DiscoveredProject>& discovered = m_store.state().discoveredProjects;
    std::vector<ProjectScanner::DiscoveredProject> batch = names ? DeepBatch::selected(discovered, ids) : discovered;
    if (batch.empty())
        co_return ActionResult::failed(u"no projects to analyse"_qs);
    QCoro::Task<bool> running = m_store.slice<AnalysisStore>().runDeepBatch(
        std::move(batch), ActionParameters::flagOne(ActionParameters::text(parameters, u"force"_qs)));
    const bool ended = co_await running;
    // The batch's closing status line says what it did.
    const QString status = m_store.state().statusMessage;
    co_return ended ? ActionResult::ok(status) : ActionResult::failed(status);
}

ActionResult WibbeltActionProvider::startAnalysis(const Parameters& parameters, void (AnalysisStore::*start)(QUuid),
                                                  const QString& message)
{
    const std::optional<QUuid> id = projectOf(parameters);
    if (!id)
        return ActionResult::failed(projectNotFound);
    (m_store.slice<AnalysisStore>().*start)(*id);
    return ActionResult::ok(message);
}

ActionResult WibbeltActionProvider::fullAnalysis(const Parameters& parameters)
{
    return startAnalysis(parameters, &AnalysisStore::runFullAnalysis, u"full analysis started"_qs);
}

ActionResult WibbeltActionProvider::potential(const Parameters& parameters)
{
    return startAnalysis(parameters, &AnalysisStore::analyzePotential, u"potential analysis started"_qs);
}

ActionResult WibbeltActionProvider::demand(const Parameters& parameters)
{
    return startAnalysis(parameters, &AnalysisStore::validateDemand, u"demand validation started"_qs);
}

ActionResult WibbeltActionProvider::implementation(const Parameters& parameters)
{
    return startAnalysis(parameters, &AnalysisStore::analyzeImplementation, u"implementation audit started"_qs);
}

ActionResult WibbeltActionProvider::setupCheck(const Parameters& parameters)
{
    return startAnalysis(parameters, &AnalysisStore::runSetupCheck, u"setup check started"_qs);
}

ActionResult WibbeltActionProvider::marketing(const Parameters& parameters)
{
    return startAnalysis(parameters, &AnalysisStore::analyzeMarketing, u"marketing analysis started"_qs);
}

// Both flip the retired state, whatever it is now.
ActionResult WibbeltActionProvider::toggleRetired(const QString& action, const Parameters& parameters)
{
    const std::optional<QUuid> id = projectOf(parameters);
    if (!id)
        return ActionResult::failed(projectNotFound);
    m_store.slice<LifecycleStore>().toggleRetired(*id); // runs on by itself
    return ActionResult::ok(action + u": "_qs + parameters.value(u"project"_qs));
}

ActionResult WibbeltActionProvider::retire(const Parameters& parameters)
{
    return toggleRetired(u"retire"_qs, parameters);
}

ActionResult WibbeltActionProvider::reactivate(const Parameters& parameters)
{
    return toggleRetired(u"reactivate"_qs, parameters);
}

ActionResult WibbeltActionProvider::openEditor(const Parameters& parameters)
{
    const std::optional<FolderCache> found = recordOf(parameters);
    if (!found)
        return ActionResult::failed(projectNotFound);
    ReEntryActions::openEditor(found->path);
    return ActionResult::ok(u"opened editor: "_qs + found->displayName);
}

ActionResult WibbeltActionProvider::archiveProject(const Parameters& parameters)
{
    const std::optional<QUuid> id = projectOf(parameters);
    if (!id)
        return ActionResult::failed(projectNotFound);
    m_store.slice<LifecycleStore>().archiveProject(*id); // runs on by itself
    return ActionResult::ok(u"archiveProject: "_qs + parameters.value(u"project"_qs));
}

ActionResult WibbeltActionProvider::reloadCaches(const Parameters&)
{
    m_store.refreshCache(); // runs on by itself
    return ActionResult::ok(u"reloaded"_qs);
}

QSet<QUuid> WibbeltActionProvider::projectsNamed(const QString& names, QStringList* unknown) const
{
    QSet<QUuid> ids;
    for (const QString& name : names.split(u',', Qt::SkipEmptyParts)) {
        if (const auto found = AutomationBridge::findProject(m_store, name))
            ids.insert(found->id);
        else if (unknown)
            *unknown << name;
    }
    return ids;
}

ActionResult WibbeltActionProvider::tickRows(const Parameters& parameters)
{
    QSet<QUuid> ticked = projectsNamed(parameters.value(u"projects"_qs));
    const qsizetype count = ticked.size();
    m_store.set(&StoreState::selectedProjectIds, std::move(ticked));
    return ActionResult::ok(QString::number(count) + u" ticked"_qs);
}

ActionResult WibbeltActionProvider::reportError(const Parameters& parameters)
{
    runapp::HarniskRunApp* kit = runapp::HarniskRunApp::shared();
    if (!kit)
        return ActionResult::failed(u"the run-time kit is not configured"_qs);
    const QString message = parameters.value(u"message"_qs, u"automation test error"_qs);
    kit->report(runapp::ReportedError{u"AutomationError"_qs, message},
                ActionParameters::text(parameters, u"diagnostics"_qs));
    return ActionResult::ok(u"reported: "_qs + message);
}

} // namespace tavrin
