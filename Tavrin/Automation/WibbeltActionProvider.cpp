#include "Tavrin/Automation/WibbeltActionProvider.h"

#include "HarniskRunApp/HarniskRunApp.h"
#include "Tavrin/AI/ReEntryActions.h"
#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Analyses/DeepBatch.h"
#include "Tavrin/Automation/ActionParameters.h"
#include "Tavrin/Automation/AutomationBridge.h"
#include "Tavrin/Automation/TestBundle.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

namespace {

const QString projectNotFound = QStringLiteral("project not found");

} // namespace

WibbeltActionProvider::WibbeltActionProvider(WibbeltStore& store) : m_store(store)
{
    using Self = WibbeltActionProvider;
    m_entries = {
        {u"triage"_qs, {&Self::triage}},
        {u"deepAnalyze"_qs, {&Self::deepAnalyze}},
        {u"deepBatch"_qs, {&Self::deepBatch}},
        {u"fullAnalysis"_qs, {&Self::fullAnalysis}},
        {u"retire"_qs, {&Self::retire}},
        {u"reactivate"_qs, {&Self::reactivate}},
        {u"openEditor"_qs, {&Self::openEditor}},
        {u"potential"_qs, {&Self::potential}},
        {u"demand"_qs, {&Self::demand}},
        {u"implementation"_qs, {&Self::implementation}},
        {u"setupCheck"_qs, {&Self::setupCheck}},
        {u"marketing"_qs, {&Self::marketing}},
        {u"archiveProject"_qs, {&Self::archiveProject, true}},
        {u"resonanceVerdict"_qs, {&Self::resonanceVerdict}},
        {u"steeringAccept"_qs, {&Self::steeringAccept, true}},
        {u"steeringDecide"_qs, {&Self::steeringDecide}},
        {u"steeringUndo"_qs, {&Self::steeringUndo}},
        {u"steeringArchive"_qs, {&Self::steeringArchive, true}},
        {u"trashCheck"_qs, {&Self::trashCheck}},
        {u"steeringTrash"_qs, {&Self::steeringTrash, true}},
        {u"tickRows"_qs, {&Self::tickRows}},
        {u"askDelete"_qs, {&Self::askDelete}},
        {u"captureCallout"_qs, {&Self::captureCallout}},
        {u"reloadCaches"_qs, {&Self::reloadCaches}},
        {u"reportError"_qs, {&Self::reportError, true}},
        {u"doormanCheck"_qs, {&Self::doormanCheck}},
        {u"doormanMerge"_qs, {&Self::doormanMerge, true}},
        {u"doormanDismiss"_qs, {&Self::doormanDismiss, true}},
        {u"costScan"_qs, {&Self::costScan}},
        {u"vaultSync"_qs, {&Self::vaultSync}},
        {u"orchestratorAsk"_qs, {&Self::orchestratorAsk}},
        {u"sessionSend"_qs, {&Self::sessionSend, true}},
        {u"sessionsScan"_qs, {&Self::sessionsScan}},
        {u"toolCheck"_qs, {&Self::toolCheck}},
        {u"costSet"_qs, {&Self::costSet, true}},
        {u"savedResetAdd"_qs, {&Self::savedResetAdd}},
        {u"savedResetUsed"_qs, {&Self::savedResetUsed}},
        {u"claudeUsageRefresh"_qs, {&Self::claudeUsageRefresh}},
        {u"vocabBuild"_qs, {&Self::vocabBuild, true}},
        {u"zurufCapture"_qs, {&Self::zurufCapture, true}},
        {u"zurufAssign"_qs, {&Self::zurufAssign, true}},
        {u"zurufVoiceMemo"_qs, {&Self::zurufVoiceMemo, true}},
        {u"goalSheet"_qs, {&Self::goalSheet}},
        {u"goalSet"_qs, {&Self::goalSet}},
        {u"goalReached"_qs, {&Self::goalReached}},
        {u"goalExtend"_qs, {&Self::goalExtend}},
        {u"todoAdd"_qs, {&Self::todoAdd, true}},
        {u"todoDone"_qs, {&Self::todoDone, true}},
        {u"todoSheet"_qs, {&Self::todoSheet}},
    };
}

QStringList WibbeltActionProvider::availableActions() const
{
    return {u"triage"_qs,           u"deepAnalyze"_qs,    u"fullAnalysis"_qs,   u"retire"_qs,
            u"reactivate"_qs,       u"openEditor"_qs,     u"potential"_qs,      u"demand"_qs,
            u"implementation"_qs,   u"setupCheck"_qs,     u"marketing"_qs,      u"archiveProject"_qs,
            u"resonanceVerdict"_qs, u"steeringAccept"_qs, u"steeringDecide"_qs, u"steeringUndo"_qs,
            u"steeringArchive"_qs};
}

QCoro::Task<ActionResult> WibbeltActionProvider::execute(QString action, QMap<QString, QString> parameters)
{
    const auto found = m_entries.constFind(action);
    if (found == m_entries.cend())
        co_return ActionResult::failed(u"unknown action: "_qs + action);
    // The guard comes before any parameter is read.
    if (found->guarded && !TestBundle::isTestBundle())
        co_return ActionResult::failed(TestBundle::refusal(action));
    if (const auto* immediate = std::get_if<Immediate>(&found->run))
        co_return (this->**immediate)(parameters);
    QCoro::Task<ActionResult> awaited = (this->*std::get<Awaited>(found->run))(std::move(parameters));
    co_return co_await awaited;
}

std::optional<FolderCache> WibbeltActionProvider::recordOf(const Parameters& parameters) const
{
    const auto name = parameters.constFind(u"project"_qs);
    if (name == parameters.cend())
        return std::nullopt;
    return AutomationBridge::findProject(m_store, *name);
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

QCoro::Task<ActionResult> WibbeltActionProvider::captureCallout(Parameters parameters)
{
    const std::optional<QString> text = ActionParameters::text(parameters, u"text"_qs);
    if (!text)
        co_return ActionResult::failed(u"no text to capture"_qs);
    QCoro::Task<> capturing = m_store.captureFromClipboard(*text);
    co_await capturing;
    co_return ActionResult::ok(m_store.state().statusMessage);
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
