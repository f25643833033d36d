/*
 * Connects the automation bridge to the hygiene, load and running-work state: named actions start
 * work and answer with a short text, and a key writer describes the current state. Work on running
 * servers goes through the orders in the hygiene store's peers, while its results are read back
 * through the read model. Pointers found before a wait are looked up or checked again after it,
 * because a slice may have gone meanwhile. The key writer starts nothing and reads only what
 * earlier scans and samples left.
 */
#include "Tavrin/Hygiene/HygieneBridge.h"

#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/LoadStore.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/MainWindow/SnapshotText.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/WebPageReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin::HygieneBridge {

namespace {

// The counts are taken from the store's state after the wait; a report that is not there counts as
// 0. If another scan is already under way, scanFreigaben returns without waiting for it, and the
// answer then describes the state held at that moment.
QCoro::Task<ActionResult> freigabenScan(WibbeltStore* store)
{
    QPointer<HygieneStore> hygiene = store->findSlice<HygieneStore>();
    if (!hygiene)
        co_return ActionResult::failed(QStringLiteral("no hygiene"));
    QCoro::Task<> scan = hygiene->scanFreigaben();
    co_await scan;
    if (!hygiene)
        co_return ActionResult::failed(QStringLiteral("the hygiene has gone"));
    const HygieneState& state = hygiene->state();
    co_return ActionResult::ok(QStringLiteral("%1 apps, %2 agent rules, %3 autostart jobs")
                                   .arg(state.freigaben ? qsizetype(state.freigaben->apps.size()) : 0)
                                   .arg(state.agentRights ? state.agentRights->ruleCount() : 0)
                                   .arg(state.autostart ? qsizetype(state.autostart->jobs.size()) : 0));
}

// The doorman's running work, looked up at each use: after a wait it may have gone.
const RunningReading* runningWork(const WibbeltStore* store)
{
    return ProjectReadModel::find<RunningReading>(*store);
}

// What the hygiene asks of that work; the application hands the orders over.
RunningOrders& orders(WibbeltStore* store)
{
    // The slice is dereferenced without a check, so callers first make sure that the hygiene store
    // is there, and do so again after a wait.
    return store->findSlice<HygieneStore>()->peers().running;
}

// Needs two things at once: the reading that shows the result and the hygiene store whose peers
// carry the order. If either is missing, the action fails before anything is started.
QCoro::Task<ActionResult> runningRefresh(WibbeltStore* store)
{
    const RunningReading* work = runningWork(store);
    if (!work || !store->findSlice<HygieneStore>())
        co_return ActionResult::failed(QStringLiteral("no doorman"));
    QCoro::Task<> refresh = orders(store).refreshRunning();
    co_await refresh;
    // The earlier pointer is not guarded and may dangle after the wait, so it is replaced before
    // it is used.
    work = runningWork(store);
    if (!work)
        co_return ActionResult::failed(QStringLiteral("the doorman has gone"));
    const qsizetype servers = work->running() ? qsizetype(work->running()->servers.size()) : 0;
    co_return ActionResult::ok(QString::number(servers) + QStringLiteral(" servers"));
}

// The fleet folder read anew, with the control room's address; false when a slice is missing
// or went meanwhile.
QCoro::Task<bool> refreshFleet(WibbeltStore* store)
{
    QPointer<HygieneStore> hygiene = store->findSlice<HygieneStore>();
    if (!hygiene || !runningWork(store))
        co_return false;
    // The two refreshes run one after the other, with the slices checked in between, because
    // orders() needs the hygiene store.
    QCoro::Task<> machines = hygiene->refreshFleet();
    co_await machines;
    if (!hygiene || !runningWork(store))
        co_return false;
    QCoro::Task<> leitstand = orders(store).refreshFleet();
    co_await leitstand;
    co_return hygiene&& runningWork(store);
}

// Three outcomes are kept apart: a missing slice, a fleet that has no report, and a report. A
// report with an empty machine list is still a success and answers "0 machines".
QCoro::Task<ActionResult> fleetScan(WibbeltStore* store)
{
    QCoro::Task<bool> refreshing = refreshFleet(store);
    const bool refreshed = co_await refreshing;
    const HygieneStore* hygiene = store->findSlice<HygieneStore>();
    if (!refreshed || !hygiene)
        co_return ActionResult::failed(QStringLiteral("no hygiene"));
    const std::optional<FleetReport>& fleet = hygiene->state().fleet;
    if (!fleet)
        co_return ActionResult::failed(QStringLiteral("no mesh files on this computer"));
    co_return ActionResult::ok(QStringLiteral("%1 machines").arg(fleet->machines.size()));
}

// The control room in the program's web page, once the fleet is read anew. A page shown before
// counts too: what answers is the page the main window shows after the call.
QCoro::Task<ActionResult> openLeitstand(WibbeltStore* store)
{
    QCoro::Task<bool> refreshing = refreshFleet(store);
    if (!co_await refreshing)
        co_return ActionResult::failed(QStringLiteral("no hygiene"));
    // This must follow the refresh, which brings the control room's address up to date. The call
    // is not awaited; the page is read directly after it.
    orders(store).openLeitstand();
    const WebPageReading* page = ProjectReadModel::find<WebPageReading>(*store);
    // A missing page reading and a page without an address both end in the same failure.
    const std::optional<QUrl> shown = page ? page->address() : std::nullopt;
    if (!shown)
        co_return ActionResult::failed(QStringLiteral("no Leitstand"));
    co_return ActionResult::ok(shown->toString());
}

// The end-of-day review asked for, built on what runs now.
QCoro::Task<ActionResult> eveningCheck(WibbeltStore* store)
{
    if (!runningWork(store) || !store->findSlice<HygieneStore>())
        co_return ActionResult::failed(QStringLiteral("no doorman"));
    // The request is set before the sweep and the check, so both run with it in place.
    orders(store).setEveningRequested(true);
    QCoro::Task<> refreshing = orders(store).refreshRunning();
    co_await refreshing;
    if (!runningWork(store) || !store->findSlice<HygieneStore>())
        co_return ActionResult::failed(QStringLiteral("the doorman has gone"));
    QCoro::Task<> evening = orders(store).checkEvening();
    co_await evening;
    // Only the evening reading is needed from here on, so it is the only thing looked up after the
    // last wait. If it exists but holds no report, the answer is "0 open".
    const EveningReading* work = ProjectReadModel::find<EveningReading>(*store);
    if (!work)
        co_return ActionResult::failed(QStringLiteral("the doorman has gone"));
    const std::optional<Feierabend::Report>& report = work->eveningReport();
    co_return ActionResult::ok(QString::number(report ? qsizetype(report->open().size()) : 0)
                               + QStringLiteral(" open"));
}

// One load sample; "hint" "1" forces the hint, any other value leaves it to the streak.
QCoro::Task<ActionResult> loadSample(WibbeltStore* store, QMap<QString, QString> parameters)
{
    QPointer<LoadStore> load = store->findSlice<LoadStore>();
    if (!load)
        co_return ActionResult::failed(QStringLiteral("no load watch"));
    // A missing "hint" gives an empty string from value(), which is not "1", so the hint is then
    // not forced.
    QCoro::Task<std::optional<QString>> sampling = load->sampleLoad(parameters.value(QStringLiteral("hint")) == u"1");
    const std::optional<QString> said = co_await sampling;
    // When the sample produced a text, that text is the answer; otherwise it is the plain word
    // "sampled". The load store is not touched after the wait, so it needs no second check.
    co_return ActionResult::ok(said.value_or(QStringLiteral("sampled")));
}

// What the last sweep found running for the project.
qsizetype runningFor(const RunningReading& work, const QString& path)
{
    const std::optional<Abraeumer::Snapshot>& running = work.running();
    return running ? qsizetype(running->serversIn(path).size() + running->containersIn(path).size()) : 0;
}

// Everything running for one project, stopped; the answer says what the sweep after the stops
// still finds.
QCoro::Task<ActionResult> stopRunning(WibbeltStore* store, QMap<QString, QString> parameters)
{
    // The project is held by value, so its path and name stay valid through both waits.
    const std::optional<FolderCache> project = ActionParameters::project(*store, parameters);
    const RunningReading* work = runningWork(store);
    if (!project || !work || !store->findSlice<HygieneStore>())
        co_return ActionResult::failed(QStringLiteral("project not found"));
    QCoro::Task<> refresh = orders(store).refreshRunning();
    co_await refresh;
    work = runningWork(store);
    if (!work || !store->findSlice<HygieneStore>())
        co_return ActionResult::failed(QStringLiteral("the doorman has gone"));
    // This has to come before the count, because runningFor would turn a missing snapshot into 0
    // and the answer would wrongly say that nothing is running.
    if (!work->running())
        co_return ActionResult::failed(QStringLiteral("could not check what is running"));
    const qsizetype found = runningFor(*work, project->path);
    if (found == 0)
        co_return ActionResult::failed(QStringLiteral("nothing is running in ") + project->displayName);
    QCoro::Task<> stopping = orders(store).stopAll(project->path);
    co_await stopping;
    work = runningWork(store);
    if (!work)
        co_return ActionResult::failed(QStringLiteral("the doorman has gone"));
    if (const qsizetype left = runningFor(*work, project->path); left > 0)
        co_return ActionResult::failed(QString::number(left) + QStringLiteral(" still running"));
    co_return ActionResult::ok(QStringLiteral("stopped ") + QString::number(found));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    // The lambdas are not coroutines themselves. They pass the pointer and the moved parameters by
    // value into one, so the running action does not depend on the lambda's captures. The store
    // must outlive the map.
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("freigabenScan"), {ActionClass::reads, [reached](auto) { return freigabenScan(reached); }}},
        {QStringLiteral("runningRefresh"), {ActionClass::reads, [reached](auto) { return runningRefresh(reached); }}},
        {QStringLiteral("fleetScan"), {ActionClass::reads, [reached](auto) { return fleetScan(reached); }}},
        {QStringLiteral("openLeitstand"), {ActionClass::reads, [reached](auto) { return openLeitstand(reached); }}},
        {QStringLiteral("eveningCheck"), {ActionClass::reads, [reached](auto) { return eveningCheck(reached); }}},
        {QStringLiteral("loadSample"),
         {ActionClass::reads,
          [reached](QMap<QString, QString> parameters) { return loadSample(reached, std::move(parameters)); }}},
        {QStringLiteral("stopRunning"),
         {ActionClass::destructive,
          [reached](QMap<QString, QString> parameters) { return stopRunning(reached, std::move(parameters)); }}},
    };
}

// An absent report must not look like an empty one: count(true, 0) writes the number 0,
// count(false, 0) writes the absent mark.
QString count(bool present, qint64 value)
{
    return present ? SnapshotText::number(value) : SnapshotText::absent;
}

// The time is needed for "freigaben.recent" alone; passing it in ties that count to the caller's
// moment.
void writePermissions(QMap<QString, QString>& s, const HygieneState& state, const QDateTime& now)
{
    const std::optional<AgentRights::Report>& rights = state.agentRights;
    s[QStringLiteral("agents.rules")] = count(rights.has_value(), rights ? rights->ruleCount() : 0);
    s[QStringLiteral("agents.wide")] = count(rights.has_value(), rights ? rights->wide() : 0);
    s[QStringLiteral("agents.risky")] = count(rights.has_value(), rights ? rights->risky() : 0);
    s[QStringLiteral("agents.files")] = count(rights.has_value(), rights ? qint64(rights->sources.size()) : 0);
    const std::optional<Autostart::Report>& autostart = state.autostart;
    s[QStringLiteral("autostart.jobs")] = count(autostart.has_value(), autostart ? qint64(autostart->jobs.size()) : 0);
    s[QStringLiteral("autostart.review")] = count(autostart.has_value(), autostart ? autostart->toReview() : 0);
    const std::optional<Freigaben::Report>& apps = state.freigaben;
    s[QStringLiteral("freigaben.apps")] = count(apps.has_value(), apps ? qint64(apps->apps.size()) : 0);
    // Says whether at least one source of permissions could be read. A count of 0 apps means
    // something different when this is false.
    s[QStringLiteral("freigaben.readable")] = apps ? SnapshotText::truth(apps->readable) : SnapshotText::absent;
    s[QStringLiteral("freigaben.recent")] = count(apps.has_value(), apps ? qint64(apps->recent(now, 14).size()) : 0);
    // Taken from the status stored in the permission report, so it is absent until there is such a
    // report. The next line tests for presence, not for true: a firewall that is off is written as
    // a truth value.
    const std::optional<bool> firewall = apps ? apps->status.firewall : std::nullopt;
    s[QStringLiteral("security.firewall")] = firewall ? SnapshotText::truth(*firewall) : SnapshotText::absent;
}

void writeFleet(QMap<QString, QString>& s, const std::optional<FleetReport>& fleet,
                const std::optional<QUrl>& leitstand)
{
    QStringList machines;
    if (fleet)
        for (const FleetMachine& machine : fleet->machines)
            machines << machine.name + u':' + toString(machine.level());
    // An empty fleet gives an empty string, a fleet that was not read gives the absent mark. Two
    // machines give "name:level,name:level".
    s[QStringLiteral("fleet.machines")] = fleet ? machines.join(u',') : SnapshotText::absent;
    s[QStringLiteral("fleet.leitstand")] = leitstand ? leitstand->toString() : SnapshotText::absent;
}

// No snapshot and an empty snapshot look the same here: all three keys are written as empty
// strings.
void writeRunning(QMap<QString, QString>& s, const std::optional<Abraeumer::Snapshot>& running)
{
    QStringList servers;
    QStringList simulators;
    QStringList containers;
    if (running) {
        for (const Abraeumer::Server& server : running->servers)
            servers << server.projectName + u':' + server.name + Abraeumer::portsLabel(server);
        for (const Abraeumer::Simulator& simulator : running->simulators)
            simulators << simulator.name;
        for (const Abraeumer::Container& container : running->containers)
            containers << container.projectName + u':' + container.name;
    }
    s[QStringLiteral("running.servers")] = servers.join(u',');
    s[QStringLiteral("running.simulators")] = simulators.join(u',');
    s[QStringLiteral("running.containers")] = containers.join(u',');
}

// Shows at most the first three groups in the order given, so the caller's sorting decides which
// appear. Five groups give three parts joined by " | "; an empty list gives an empty string.
QString lines(const std::vector<LoadWatch::Group>& groups, bool memory)
{
    QStringList shown;
    for (std::size_t i = 0; i < groups.size() && i < 3; ++i)
        shown << LoadWatch::line(groups[i], memory);
    return shown.join(QStringLiteral(" | "));
}

// A group is offered for stopping only when its explanation allows it, no agent or editor runs
// it and there is a process to signal.
QString explained(const std::vector<LoadWatch::Group>& groups)
{
    QStringList shown;
    for (const LoadWatch::Group& group : groups) {
        if (!group.explanation)
            continue;
        // All three conditions are needed: a stoppable group with no pids, for example, is listed
        // without "[stop]".
        const bool stop = group.explanation->stoppable && !group.underSession && !group.pids.isEmpty();
        shown << group.name + QStringLiteral(": ") + group.explanation->what
                + (stop ? QStringLiteral(" [stop]") : QString());
    }
    return shown.join(QStringLiteral(" | "));
}

void writeLoad(QMap<QString, QString>& s, const std::optional<LoadWatch::Snapshot>& load)
{
    // The share is scaled by 100 before formatting, so 0.25 is passed on as 25.
    s[QStringLiteral("load.cpu")] = load ? SnapshotText::share(load->cpuShare * 100) : SnapshotText::absent;
    s[QStringLiteral("load.top")] = load ? lines(load->byCPU, false) : SnapshotText::absent;
    // Unlike the other load keys this one is empty, not absent, without a snapshot. It goes
    // through the whole memory list, not just the first three groups.
    s[QStringLiteral("load.explained")] = load ? explained(load->byMemory) : QString();
    s[QStringLiteral("load.memoryTop")] = load ? lines(load->byMemory, true) : SnapshotText::absent;
}

// The groups of keys are independent, and a missing slice leaves its keys out. The fleet needs
// both sides, as the machines come from the hygiene state and the address from the running work.
void writeKeys(QMap<QString, QString>& s, const WibbeltStore& store, const QDateTime& now)
{
    if (const auto* load = store.findSlice<LoadStore>())
        writeLoad(s, load->loadSnapshot());
    const auto* hygiene = store.findSlice<HygieneStore>();
    const RunningReading* work = runningWork(&store);
    if (hygiene)
        writePermissions(s, hygiene->state(), now);
    if (work)
        writeRunning(s, work->running());
    if (hygiene && work)
        writeFleet(s, hygiene->state().fleet, work->fleetLeitstand());
}

} // namespace

} // namespace tavrin::HygieneBridge

namespace tavrin {

// The extern declaration in the header gives this constant external linkage; without it a
// namespace-level const would be visible in this source file alone.
const BridgeFeature hygieneBridge{&HygieneBridge::all, &HygieneBridge::writeKeys};

} // namespace tavrin
