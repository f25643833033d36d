/*
 * Keeps the doorman's live state: agent sessions, the fleet, running work and the end-of-day
 * report. Refreshes copy what they need on the calling thread, run the blocking read on the I/O
 * pool, then store the result and emit a signal. Because the slice can go during any await, they
 * hold a QPointer to it and test that before touching members again. Stopping work marks it in the
 * state, calls the peer, and then refreshes the running work before the evening report, which
 * counts from it.
 */
#include "Tavrin/Doorman/DoormanStore.h"

#include "Tavrin/Doorman/DoormanLog.h"
#include "Tavrin/Doorman/HeuteModel.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageRequests.h"
#include "common/Cancelled.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QDir>
#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

QString pluralS(qint64 count)
{
    return count == 1 ? QString() : QStringLiteral("s");
}

} // namespace

// Makes the slice reachable: it joins the minute tick, offers its readings in the read model and
// fills the panel's Today part. The destructor takes back what is registered with the read model
// here, so a new registration there needs its counterpart below.
DoormanStore::DoormanStore(WibbeltStore& store, DoormanPeers peers) : m_store(store), m_peers(std::move(peers))
{
    // The rest of the class calls now() without testing it, so an empty one is replaced before
    // anything else can run.
    if (!m_peers.now)
        m_peers.now = [&store] { return store.now(); };
    // The minute tick samples the sessions on every second pass, window shown or not.
    store.dailyCheck().minuteTick().addStep(
        QStringLiteral("refreshSessions"), [this] { return refreshSessions(); }, 2);
    // If another object already provides the running reading, all three readings are left alone.
    if (!ProjectReadModel::find<RunningReading>(store)) {
        ProjectReadModel& model = ProjectReadModel::forOwners(store);
        model.provide<RunningReading>(this);
        model.provide<AgentsAtWork>(this);
        model.provide<EveningReading>(this);
    }
    // The panel's card counts what Today holds; the goals are looked up when the panel watches,
    // as their slice may come after this one.
    ProjectReadModel::forOwners(store).panel().today.fill(
        [this](const QDateTime& now) { return HeuteModel::ofStore(m_store, now).panelToday(); },
        [this](QObject* context, const PanelPart<PanelToday>::Changed& changed) {
            // The panel's number comes from matches and goals alike, so both have to report
            // changes; with one missing, the card would keep an old count.
            m_lookAlikes.watchMatches(context, changed);
            watchGoals(m_store, context, changed);
        });
}

DoormanStore::~DoormanStore()
{
    // Lets reads still on the pool end early; their coroutines then find the QPointer empty or
    // receive Cancelled.
    m_stop.request_stop();
    // Withdraws the readings only if this slice is the one that provided them. Testing one is
    // enough, as the constructor sets the three together.
    if (ProjectReadModel::find<RunningReading>(m_store) == this) {
        ProjectReadModel& model = ProjectReadModel::forOwners(m_store);
        model.provide<RunningReading>(nullptr);
        model.provide<AgentsAtWork>(nullptr);
        model.provide<EveningReading>(nullptr);
    }
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>())
        model->panel().today.clear();
}

// The connection ends by itself when the context object or this slice is destroyed, so callers
// have nothing to undo. This holds for the three watch functions.
void DoormanStore::watchRunning(QObject* context, std::function<void()> changed) const
{
    connect(this, &DoormanStore::runningChanged, context, std::move(changed));
}

void DoormanStore::watchSessions(QObject* context, std::function<void()> changed) const
{
    connect(this, &DoormanStore::sessionsChanged, context, std::move(changed));
}

void DoormanStore::watchEvening(QObject* context, std::function<void()> changed) const
{
    connect(this, &DoormanStore::eveningChanged, context, std::move(changed));
}

void DoormanStore::setStatus(const QString& message)
{
    m_store.reportStatus(lcDoorman(), message);
}

// MARK: agent sessions

QCoro::Task<> DoormanStore::refreshSessions()
{
    // Without a sampler the sessions stay as they are and the usage is not refreshed either.
    if (!m_peers.sampleSessions)
        co_return;
    // The captures are evaluated here, before the pool runs the function, so the pool thread works
    // on copies and never reads the slice or the store.
    const std::function<std::vector<SessionWatch::Session>()> sample =
        [sampleSessions = m_peers.sampleSessions, projects = projectRefs(), now = m_peers.now(), root = codexRoot(),
         stop = m_stop.get_token()] { return sampleSessions(projects, now, root, stop); };
    QPointer self(this);
    std::vector<SessionWatch::Session> found;
    try {
        found = co_await runOnIoPool(sample);
    } catch (const Cancelled&) {
        co_return; // the slice is going
    }
    if (!self)
        co_return;
    // Agents are sampled repeatedly, so the signal is kept for real changes; otherwise watchers
    // would redraw on every pass.
    if (found != m_state.sessions) {
        m_state.sessions = std::move(found);
        Q_EMIT sessionsChanged();
    }
    // Runs after each completed sampling, also when the sessions are unchanged.
    if (UsageRequests* usage = UsageRequests::of(m_store))
        usage->refreshClaudeSessions();
}

// Names each tool once, however many sessions it has in the project, and sorts the names so that
// the order does not depend on the sampling.
QStringList DoormanStore::sessionTools(const QString& path) const
{
    QStringList tools;
    for (const SessionWatch::Session& session : m_state.sessions) {
        if (session.projectPath == path && !tools.contains(session.tool))
            tools.append(session.tool);
    }
    tools.sort();
    return tools;
}

QString DoormanStore::codexRoot() const
{
    return m_peers.codexSessionsRoot.isEmpty() ? QDir::homePath() + QStringLiteral("/.codex/sessions")
                                               : m_peers.codexSessionsRoot;
}

// MARK: the fleet

QCoro::Task<> DoormanStore::refreshFleet()
{
    if (!m_peers.loadFleet)
        co_return;
    // Works in two steps, each a blocking read with its own await: first the fleet report, then
    // the control room's address for the machine it names. The report is published before the
    // second step, so watchers need not wait for the address.
    QPointer self(this);
    const std::function<std::optional<DoormanPeers::FleetReport>()> load =
        [loadFleet = m_peers.loadFleet, stop = m_stop.get_token()] { return loadFleet(stop); };
    std::optional<DoormanPeers::FleetReport> fleet;
    try {
        fleet = co_await runOnIoPool(load);
    } catch (const Cancelled&) {
        co_return; // the slice is going
    }
    if (!self)
        co_return;
    if (fleet != m_state.fleet) {
        m_state.fleet = fleet;
        Q_EMIT fleetChanged();
    }
    // A secure address, once found, stays.
    if (m_state.fleetLeitstand && m_state.fleetLeitstand->scheme() == QStringLiteral("https"))
        co_return;
    // With no brain machine to ask about, an address found earlier is left in place.
    if (!fleet || !fleet->brain || !m_peers.leitstandURL)
        co_return;
    const std::function<std::optional<QUrl>()> lookUp = [leitstandURL = m_peers.leitstandURL, brain = *fleet->brain,
                                                         stop = m_stop.get_token()] {
        return leitstandURL(brain, stop);
    };
    std::optional<QUrl> address;
    try {
        address = co_await runOnIoPool(lookUp);
    } catch (const Cancelled&) {
        co_return; // the slice is going
    }
    if (!self)
        co_return;
    // A lookup that finds nothing replaces an earlier address that was not https; openLeitstand()
    // then builds one from the report instead.
    if (address != m_state.fleetLeitstand) {
        m_state.fleetLeitstand = address;
        Q_EMIT fleetChanged();
    }
}

void DoormanStore::openLeitstand()
{
    std::optional<QUrl> address = m_state.fleetLeitstand;
    // Before an address is known, the brain machine's own URL serves, with "dashboard" added to
    // its path. The slash test keeps the parts separate and undoubled: "/x" and "/x/" both become
    // "/x/dashboard", and an empty path becomes "/dashboard".
    if (!address && m_state.fleet && m_state.fleet->brain) {
        QUrl dashboard = *m_state.fleet->brain;
        QString path = dashboard.path();
        if (!path.endsWith(u'/'))
            path += u'/';
        dashboard.setPath(path + QStringLiteral("dashboard"));
        address = dashboard;
    }
    if (!address || !m_peers.openWeb)
        return;
    m_peers.openWeb(*address, QStringLiteral("Leitstand"));
}

// MARK: running work

std::vector<SessionWatch::Project> DoormanStore::projectRefs() const
{
    std::vector<SessionWatch::Project> refs;
    for (const FolderCache& row : m_store.state().cachedFolders)
        refs.push_back({row.path, row.displayName});
    return refs;
}

// Pairs each cached folder with its last commit and its last agent session. Either may be missing:
// a folder without git data has no commit date, and without the activity peer no folder has a
// session.
std::vector<Feierabend::Candidate> DoormanStore::eveningCandidates() const
{
    const QHash<QString, QDateTime> activity = m_peers.claudeActivity ? m_peers.claudeActivity()
                                                                      : QHash<QString, QDateTime>{};
    std::vector<Feierabend::Candidate> candidates;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        std::optional<QDateTime> lastCommit;
        if (row.data && row.data->git.lastCommitDate)
            lastCommit = PortfolioDecision::date(*row.data->git.lastCommitDate);
        const auto session = activity.constFind(row.path);
        candidates.push_back({row.id, row.displayName, row.path, lastCommit,
                              session == activity.constEnd() ? std::nullopt : std::optional(*session)});
    }
    return candidates;
}

QSet<QString> DoormanStore::touchedTodayPaths(const QDateTime& now) const
{
    // The set of extra paths is empty on purpose: checkEvening() passes projects with running work
    // there, while restingRunning() uses this result to tell dormant projects that still have
    // something running.
    QSet<QString> paths;
    for (const Feierabend::Candidate& candidate : Feierabend::touchedToday(eveningCandidates(), {}, now))
        paths.insert(candidate.path);
    return paths;
}

QCoro::Task<> DoormanStore::refreshRunning()
{
    // Only one sweep loop runs at a time. A call during it leaves a note and returns at once,
    // without waiting for the findings. However many calls arrive during one pass, they lead to a
    // single further pass.
    if (m_state.runningRefreshing) {
        m_runningRefreshAgain = true;
        co_return;
    }
    if (!m_peers.snapshot)
        co_return;
    // Set before the first await, or a second call could get past the test above and start its own
    // loop.
    m_state.runningRefreshing = true;
    Q_EMIT runningChanged();
    QPointer self(this);
    do {
        // Cleared at the start of the pass, so a request that arrives during the await is still
        // seen by the loop condition.
        m_runningRefreshAgain = false;
        const std::function<Abraeumer::Snapshot()> sweep = [snapshot = m_peers.snapshot, projects = projectRefs(),
                                                            at = m_peers.now(), stop = m_stop.get_token()] {
            return snapshot(projects, at, stop);
        };
        Abraeumer::Snapshot taken;
        try {
            taken = co_await runOnIoPool(sweep);
        } catch (const Cancelled&) {
            if (self) { // a sweep that gave up on its own: the refresh ends without findings
                m_state.runningRefreshing = false;
                Q_EMIT runningChanged();
            }
            co_return;
        }
        if (!self)
            co_return;
        // Worked out after the sweep with a fresh time, as the sweep may take a while and the day
        // may have changed.
        QSet<QString> touched = touchedTodayPaths(m_peers.now());
        // Has to be compared before the moves below. The first sweep always differs, because
        // nothing is stored yet, even if it found nothing running.
        const bool differs = taken != m_state.running || touched != m_state.runningTouchedToday;
        m_state.running = std::move(taken);
        m_state.runningTouchedToday = std::move(touched);
        // The last pass tells its findings together with its end.
        if (differs && m_runningRefreshAgain)
            Q_EMIT runningChanged();
    } while (m_runningRefreshAgain);
    // Told even when the findings are unchanged, because the refreshing flag itself is part of
    // what watchers show.
    m_state.runningRefreshing = false;
    Q_EMIT runningChanged();
}

QCoro::Task<> DoormanStore::checkEvening()
{
    // Follows the same pattern as refreshRunning(): one loop, and later calls only ask it for
    // another pass.
    if (m_state.eveningChecking) {
        m_eveningCheckAgain = true;
        co_return;
    }
    m_state.eveningChecking = true;
    Q_EMIT eveningChanged();
    QPointer self(this);
    do {
        m_eveningCheckAgain = false;
        const QDateTime now = m_peers.now();
        // Servers and containers add up per project path: two servers and one container in a
        // project count as 3. Before the first sweep the counts are empty.
        QHash<QString, qint64> counts;
        if (m_state.running) {
            for (const Abraeumer::Server& server : m_state.running->servers)
                ++counts[server.projectPath];
            for (const Abraeumer::Container& container : m_state.running->containers)
                ++counts[container.projectPath];
        }
        // Projects of today's earlier report stay in it: stopped and pushed, they move to safe.
        QSet<QString> paths(counts.keyBegin(), counts.keyEnd());
        const std::optional<Feierabend::Report>& earlier = m_state.eveningReport;
        // Compared by local date, so yesterday's report no longer holds its projects in today's.
        if (earlier && earlier->at.toLocalTime().date() == now.toLocalTime().date()) {
            for (const Feierabend::Entry& entry : earlier->entries)
                paths.insert(entry.path);
        }
        // The candidates are chosen here, while the slice and the store may be read; only the
        // report itself is made on the pool, from copies.
        const std::function<Feierabend::Report()> check =
            [candidates = Feierabend::touchedToday(eveningCandidates(), paths, now), counts, now,
             stop = m_stop.get_token()] { return Feierabend::report(candidates, counts, now, stop); };
        Feierabend::Report report = co_await runOnIoPool(check);
        if (!self)
            co_return;
        const bool differs = report != m_state.eveningReport;
        m_state.eveningReport = std::move(report);
        // The last pass tells its report together with its end.
        if (differs && m_eveningCheckAgain)
            Q_EMIT eveningChanged();
    } while (m_eveningCheckAgain);
    m_state.eveningChecking = false;
    Q_EMIT eveningChanged();
}

void DoormanStore::refreshDashboardChecks()
{
    // The pointer is a parameter, not a capture: a coroutine's frame keeps its parameters, while
    // the closure is a temporary that is gone after this statement. Running work comes first,
    // because the evening check counts from it.
    [](QPointer<DoormanStore> self) -> QCoro::Task<> {
        co_await self->refreshRunning();
        if (self && self->eveningCardShown())
            co_await self->checkEvening();
    }(QPointer(this)); // detached
}

// Marks the server as stopping, ends it on the pool and reports the outcome. `refresh` is false
// when the caller stops several and refreshes once at the end.
QCoro::Task<bool> DoormanStore::stopServer(Abraeumer::Server server, bool refresh)
{
    const QString key = QStringLiteral("pid-") + QString::number(server.pid);
    m_state.stopping.insert(key);
    Q_EMIT runningChanged();
    QPointer self(this);
    const std::function<Abraeumer::ServerStop()> stop = [stopServer = m_peers.stopServer, server] {
        // Without a peer the stop counts as failed, so the mark is still removed and the user is
        // told.
        return stopServer ? stopServer(server) : Abraeumer::ServerStop::failed;
    };
    const Abraeumer::ServerStop outcome = co_await runOnIoPool(stop);
    const bool stopped = Abraeumer::isStopped(outcome);
    // The caller still learns the outcome when the slice has gone meanwhile; only the state and
    // the messages are skipped.
    if (!self)
        co_return stopped;
    m_state.stopping.remove(key);
    Q_EMIT runningChanged();
    const QString what = server.projectName + QStringLiteral(": ") + server.name + u' ' + Abraeumer::describe(outcome);
    if (stopped)
        setStatus(what);
    else
        m_store.reportFailure(lcDoorman(), what);
    WibbeltLogger::write(lcDoorman(), QtInfoMsg,
                         QStringLiteral("Still Running: ") + server.name + QStringLiteral(" (")
                             + QString::number(server.pid) + QStringLiteral(") in ") + server.projectPath
                             + QStringLiteral(" — ") + Abraeumer::describe(outcome));
    if (refresh)
        co_await afterStop();
    // Reads a local only, as the slice may have gone during the refresh.
    co_return stopped;
}

QCoro::Task<bool> DoormanStore::stopContainers(std::vector<Abraeumer::Container> containers, bool refresh)
{
    // Nothing to stop counts as success; the test also guards front() further down.
    if (containers.empty())
        co_return true;
    for (const Abraeumer::Container& container : containers)
        m_state.stopping.insert(container.id);
    Q_EMIT runningChanged();
    QPointer self(this);
    const std::function<bool()> stop = [stopContainers = m_peers.stopContainers, containers] {
        return stopContainers(containers);
    };
    const bool stopped = co_await runOnIoPool(stop);
    if (!self)
        co_return stopped;
    for (const Abraeumer::Container& container : containers)
        m_state.stopping.remove(container.id);
    Q_EMIT runningChanged();
    // The message names the first container's project, so a call should carry the containers of
    // one project, as stopAll() and stopResting() do.
    const QString project = containers.front().projectName;
    const qint64 count = qint64(containers.size());
    if (stopped)
        setStatus(project + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" container")
                  + pluralS(count) + QStringLiteral(" stopped"));
    else
        m_store.reportFailure(lcDoorman(), project + QStringLiteral(": containers could not be stopped"));
    if (refresh)
        co_await afterStop();
    co_return stopped;
}

QCoro::Task<> DoormanStore::shutdownSimulator(Abraeumer::Simulator simulator)
{
    m_state.stopping.insert(simulator.udid);
    Q_EMIT runningChanged();
    QPointer self(this);
    const std::function<bool()> shutdown = [shutdownSimulator = m_peers.shutdownSimulator, simulator] {
        return shutdownSimulator(simulator);
    };
    const bool done = co_await runOnIoPool(shutdown);
    if (!self)
        co_return;
    // The mark goes whether or not the shutdown worked, so that a failed one can be tried again.
    m_state.stopping.remove(simulator.udid);
    Q_EMIT runningChanged();
    if (done)
        setStatus(QStringLiteral("Simulator ") + simulator.name + QStringLiteral(" shut down"));
    else
        m_store.reportFailure(
            lcDoorman(), QStringLiteral("Simulator ") + simulator.name + QStringLiteral(" could not be shut down"));
    co_await afterStop();
}

QCoro::Task<> DoormanStore::stopAll(QString path)
{
    if (!m_state.running)
        co_return;
    // Copied out first, because each stop below refreshes the running work and replaces the
    // snapshot.
    const std::vector<Abraeumer::Server> servers = m_state.running->serversIn(path);
    const std::vector<Abraeumer::Container> containers = m_state.running->containersIn(path);
    QPointer self(this);
    for (const Abraeumer::Server& server : servers) {
        co_await stopServer(server, true);
        if (!self)
            co_return;
    }
    if (!containers.empty())
        co_await stopContainers(containers, true);
}

// Stops one item after the other without refreshing in between, then gives a single summary and
// refresh. If one of three servers fails and one of two projects' container groups fails, the
// summary says that 2 could not be stopped.
QCoro::Task<> DoormanStore::stopResting(Resting resting)
{
    QPointer self(this);
    qint64 failures = 0;
    for (const Abraeumer::Server& server : resting.first) {
        const bool stopped = co_await stopServer(server, false);
        if (!self)
            co_return;
        failures += stopped ? 0 : 1;
    }
    // One stop per project's containers; a failed group counts once.
    std::vector<std::vector<Abraeumer::Container>> groups;
    for (const Abraeumer::Container& container : resting.second) {
        // A group is created with its first container, so front() is valid in every group compared
        // here.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.front().projectPath == container.projectPath; });
        if (group == groups.end())
            groups.push_back({container});
        else
            group->push_back(container);
    }
    for (std::vector<Abraeumer::Container>& group : groups) {
        const bool stopped = co_await stopContainers(std::move(group), false);
        if (!self)
            co_return;
        failures += stopped ? 0 : 1;
    }
    if (failures == 0)
        setStatus(QStringLiteral("Dormant projects cleared"));
    else
        m_store.reportFailure(lcDoorman(),
                              QStringLiteral("Cleared, but ") + QString::number(failures)
                                  + QStringLiteral(" could not be stopped"));
    co_await afterStop();
}

QCoro::Task<> DoormanStore::afterStop()
{
    QPointer self(this);
    co_await refreshRunning();
    // Renews a report that exists but does not start the first one, so stopping a server early in
    // the day brings up no evening review.
    if (self && m_state.eveningReport)
        co_await checkEvening();
}

// Splits off the running work whose project is not among those touched today, as both stood at the
// last completed sweep. Before the first sweep the result is empty.
DoormanStore::Resting DoormanStore::restingRunning() const
{
    Resting resting;
    if (!m_state.running)
        return resting;
    for (const Abraeumer::Server& server : m_state.running->servers) {
        if (!m_state.runningTouchedToday.contains(server.projectPath))
            resting.first.push_back(server);
    }
    for (const Abraeumer::Container& container : m_state.running->containers) {
        if (!m_state.runningTouchedToday.contains(container.projectPath))
            resting.second.push_back(container);
    }
    return resting;
}

bool DoormanStore::eveningCardShown() const
{
    // A request shows the card at any hour; otherwise the local hour decides, so the answer can
    // change without a signal from here.
    return m_state.eveningRequested || m_peers.now().toLocalTime().time().hour() >= eveningHour;
}

void DoormanStore::setEveningRequested(bool requested)
{
    if (m_state.eveningRequested == requested)
        return;
    m_state.eveningRequested = requested;
    Q_EMIT eveningChanged();
}

std::optional<QString> DoormanStore::steeringLabel(const QString& path) const
{
    if (!m_peers.steeringRows)
        return std::nullopt;
    for (const DoormanPeers::SteeringRow& row : m_peers.steeringRows()) {
        if (row.path != path)
            continue;
        // The first row with this path settles the answer. A verdict that no longer counts gives
        // no label, the same as no verdict.
        if (row.verdict && row.hasDecision)
            return PortfolioDecision::label(*row.verdict);
        return std::nullopt;
    }
    return std::nullopt;
}

void DoormanStore::setArbeitDays(qint64 days)
{
    if (days == m_arbeitDays)
        return;
    m_arbeitDays = days;
    Q_EMIT arbeitDaysChanged();
}

} // namespace tavrin
