/*
 * Plans, adopts, stores, stops and resumes a single current mission on behalf of the GUI. Changes
 * run on the GUI thread against m_activeMission and m_projectId, while record writes go through
 * the shared m_writes in pool jobs that hold their own copies of what they need. After a wait, a
 * coroutine first checks that the runner still exists, then touches its members. A step found
 * running with no loop behind it becomes an interrupted step, whose evidence blocks resume() until
 * acknowledgeStateCheck() has marked it. Stop sources separate the run loop, a resume's or state
 * check's write, and the planning request, so cancel() can drop pending saves and still store its
 * own record.
 */
#include "Tavrin/Missions/MissionRunner.h"

#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Missions/MissionLog.h"
#include "Tavrin/Missions/MissionPlanner.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/ProgressRelay.h"
#include "common/RunOnIoPool.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace tavrin {

namespace {

// The project's open goal as the goals feature provides it, in the planner's form; none
// without one, or while no goals are attached.
std::optional<Goal> ownersGoal(const WibbeltStore& store, const QString& path)
{
    const std::optional<OpenGoal> open = openGoal(store, path);
    if (!open)
        return std::nullopt;
    Goal goal;
    goal.text = open->text;
    goal.due = open->due;
    return goal;
}

using Status = MissionStep::Status;
using State = Mission::State;

const QString appStopped = QStringLiteral("the app stopped during a step");
const QString userStopped = QStringLiteral("the user stopped a running step");
// Goes in front of the old evidence, so the text no longer starts with interruptionPrefix and
// needsStateCheck() lets the step pass, while the record of the interruption stays readable behind
// it.
const QString checkedPrefix = QStringLiteral("State checked by user. ");
const QString interruptedLine = QStringLiteral(
    "The previous step was interrupted; inspect its effects before continuing.");
const QString rawAnswerName = QStringLiteral("wibbelt-mission-raw.txt");

bool hasRunningStep(const Mission& mission)
{
    return std::ranges::any_of(mission.steps, [](const MissionStep& step) { return step.status == Status::Running; });
}

// The states resume() accepts. A planned mission is not among them, nor is one that is done or
// cancelled.
bool mayBeDrivenOn(State state)
{
    return state == State::Gated || state == State::Paused || state == State::Failed;
}

} // namespace

const QString MissionRunner::interruptionPrefix = QStringLiteral("Interrupted work — state must be checked: ");

// Without a clock or write of its own, the runner falls back to the store's. The default clock
// keeps a reference to the store, so the store must outlive the runner; the default write holds
// what scanner() returned instead of going through the store again.
MissionRunner::MissionRunner(WibbeltStore& store, Clock clock, MissionRecordWrites::Write write)
    : m_store(store),
      m_clock(clock ? std::move(clock) : Clock([&store] { return store.now(); })),
      m_writes(std::make_shared<MissionRecordWrites>(
          write ? std::move(write)
                : MissionRecordWrites::Write(
                    [scanner = store.scanner()](const DiscoveredProject& project, const Mission& mission) {
                        return scanner->updateMission(project, mission);
                    })))
{
}

MissionRunner::~MissionRunner()
{
    // The planning request runs outside m_jobs, so the wait at the end does not cover it; this
    // stop is what ends it. Its job holds its own copies and needs nothing from the runner.
    m_lifetime.request_stop();
    m_resumeStop.request_stop();
    m_loopStop.request_stop();
    resolveGate(GateDecision::cancel); // a loop at a gate ends now; one on a job when it returns
    // The stops above end the agents the turns wait on; a record write under way or queued
    // (a cancel's) still lands, before what it calls goes with the runner.
    m_jobs.waitUntilNoneLeft();
}

// MARK: - State

void MissionRunner::setActiveMission(std::optional<Mission> mission)
{
    m_activeMission = std::move(mission);
    Q_EMIT missionChanged(); // always told, as a mission's steps have no cheap equality
}

// Signals only on a real change, as do the setters below, so callers may set a value again without
// causing a needless refresh.
void MissionRunner::setProjectId(std::optional<QUuid> id)
{
    if (m_projectId == id)
        return;
    m_projectId = id;
    Q_EMIT missionChanged();
}

void MissionRunner::setLiveLine(const QString& line)
{
    if (m_liveLine == line)
        return;
    m_liveLine = line;
    Q_EMIT liveLineChanged();
}

void MissionRunner::setGenerating(bool generating)
{
    if (m_isGenerating == generating)
        return;
    m_isGenerating = generating;
    Q_EMIT runnerChanged();
}

void MissionRunner::setGenerationError(std::optional<QString> error)
{
    if (m_generationError == error)
        return;
    m_generationError = std::move(error);
    Q_EMIT runnerChanged();
}

void MissionRunner::setDriving(bool driving)
{
    if (m_isDriving == driving)
        return;
    m_isDriving = driving;
    Q_EMIT runnerChanged();
}

void MissionRunner::setStatus(const QString& message)
{
    m_store.reportStatus(lcMissions(), message);
}

// Looks the project up anew in the store's current list and returns a copy, which callers can
// carry across a wait or into a pool job. Absent once the project has left that list; callers then
// skip the record write.
std::optional<MissionRunner::DiscoveredProject> MissionRunner::project(const QUuid& id) const
{
    for (const DiscoveredProject& project : m_store.state().discoveredProjects)
        if (project.id == id)
            return project;
    return std::nullopt;
}

std::optional<MissionRunner::DiscoveredProject> MissionRunner::activeProject() const
{
    return m_projectId ? project(*m_projectId) : std::nullopt;
}

Mission MissionRunner::advanced(Mission mission, const MissionOutcome& outcome) const
{
    return Mission::advance(std::move(mission), outcome, now());
}

void MissionRunner::mLog(const QString& text) const
{
    const auto found = activeProject();
    WibbeltLogger::write(lcMissions(), QtInfoMsg,
                         QStringLiteral("🎯 mission ") + (found ? found->name : QStringLiteral("?"))
                             + QStringLiteral(": ") + text);
}

// MARK: - Choosing and adopting

void MissionRunner::prepareForWindow(std::optional<QUuid> projectId)
{
    // The loop keeps its own project: while it drives, the runner stays with that mission, so
    // that no step of it is ever stored in another project's record.
    if (m_isDriving && projectId != m_projectId)
        return;
    const std::vector<FolderCache>& rows = m_store.state().cachedFolders;
    // With no project asked for, a mission already held stays. Otherwise the first open one in the
    // order of the cached rows is taken, with its project.
    if (!projectId) {
        if (m_activeMission)
            return;
        for (const FolderCache& row : rows) {
            if (row.data && row.data->mission && row.data->mission->state != State::Done
                && row.data->mission->state != State::Cancelled) {
                setProjectId(row.id);
                adopt(row.data->mission);
                return;
            }
        }
        return;
    }
    // A mission already held for this project is kept, since the cached row may lag behind it
    // while a save is under way.
    if (projectId == m_projectId && m_activeMission)
        return;
    // Must come before adopt(), which finds the project through m_projectId when it has to store
    // an interrupted mission.
    setProjectId(projectId);
    const auto row = std::ranges::find(rows, *projectId, &FolderCache::id);
    adopt(row != rows.end() && row->data ? row->data->mission : std::nullopt);
}

// Takes a mission as it is unless it has a running step while nothing drives. No loop can finish
// such a step, so the work was cut off, and the mission is failed with evidence that demands a
// state check.
void MissionRunner::adopt(std::optional<Mission> mission)
{
    if (!mission || m_isDriving || !hasRunningStep(*mission)) {
        setActiveMission(std::move(mission));
        return;
    }
    const Mission interrupted = advanced(*mission, MissionOutcome::failed(interruptionPrefix + appStopped));
    setActiveMission(interrupted);
    setLiveLine(interruptedLine);
    // Not awaited: a QCoro task starts at once and runs on when its handle is dropped. The mission
    // is already shown as interrupted, whatever becomes of the write.
    if (const auto found = activeProject())
        persist(interrupted, *found);
}

// MARK: - Planning

QCoro::Task<std::optional<Mission>> MissionRunner::generateMission(QUuid projectId)
{
    if (m_isGenerating || m_isDriving)
        co_return std::nullopt;
    // A failed mission counts as unfinished here: asked for its own project, it is handed back
    // instead of being planned over; asked for another project, planning is refused with an error.
    // It has to be resumed or replaced by other means first.
    if (m_activeMission && (m_activeMission->isActive() || m_activeMission->state == State::Failed)) {
        if (m_projectId == projectId)
            co_return m_activeMission;
        setGenerationError(QStringLiteral("A mission is already running — finish or cancel it first."));
        co_return std::nullopt;
    }
    const auto found = project(projectId);
    if (!found)
        co_return std::nullopt;
    setGenerating(true);
    setGenerationError(std::nullopt);
    // The runner moves to the new project before planning begins, with no mission held, so the old
    // project's mission is not shown under the new id while the provider works.
    setProjectId(projectId);
    setActiveMission(std::nullopt);
    QPointer self(this);
    std::optional<Mission> planned;
    try {
        QCoro::Task<std::optional<Mission>> planning = plan(*found);
        planned = co_await planning;
    } catch (const Cancelled&) {
        // Returns without touching a member, because the runner may already be destroyed; that is
        // also why the generating flag is not reset on this path.
        co_return std::nullopt; // the runner is going
    }
    if (self)
        setGenerating(false);
    co_return planned;
}

// Each wait below is followed by a check of `self`, and a runner that is gone is reported by
// throwing Cancelled. An empty result therefore means a planning failure, with its reason already
// in the generation error, and the caller can tell the two apart.
QCoro::Task<std::optional<Mission>> MissionRunner::plan(DiscoveredProject project)
{
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        throw Cancelled();
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!provider) {
        setGenerationError(QStringLiteral("No AI provider configured — check Settings."));
        co_return std::nullopt;
    }
    // A copy of the rows, from which the report is copied in turn, so nothing used after the next
    // wait points into the store's state.
    const auto rows = m_store.state().cachedFolders;
    const auto row = std::ranges::find(rows, project.id, &FolderCache::id);
    const std::optional<ReEntryReport> report = row != rows.end() && row->data ? row->data->report
                                                                               : std::optional<ReEntryReport>();
    auto gather = [path = project.path] { return ProjectContext::gather(path); };
    const ProjectContext context = co_await runOnIoPool(std::move(gather));
    if (!self)
        throw Cancelled();
    setStatus(QStringLiteral("🎯 Planning mission: ") + project.name + QStringLiteral("…"));
    const std::optional<Goal> goal = ownersGoal(m_store, project.path);
    const QString prompt = MissionPlanner::planPrompt(project.name, report, context, goal,
                                                      WibbeltConfig::load().workingStyle);
    const QString model = ScanStore::modelFor(m_store.state().config, true);
    // Captures values only, with shared ownership of the provider, as the job may outlast the
    // runner. An ordinary error comes back as the second string, to be reported on the GUI thread;
    // a cancellation passes through as an exception so that it is not shown as a failure.
    auto ask = [provider, prompt, model, stop = m_lifetime.get_token()]() -> std::pair<QString, QString> {
        try {
            return {provider->complete(prompt, model, stop), {}};
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception& error) {
            return {{}, QString::fromUtf8(error.what())};
        }
    };
    const auto [answer, failure] = co_await runOnIoPool(std::move(ask));
    if (!self)
        throw Cancelled();
    if (!failure.isEmpty()) {
        // The user gets the full text here, while the status message below is cut to 60 graphemes
        // and the log text carries the whole again.
        setGenerationError(failure);
        m_store.reportFailure(lcMissions(), QStringLiteral("Mission: ") + text::graphemePrefix(failure, 60),
                              QStringLiteral("generateMission ") + project.name + QStringLiteral(": ") + failure,
                              QtCriticalMsg);
        co_return std::nullopt;
    }
    const auto raw = JSONRepair::decode<MissionPlanner::PlanRaw>(answer);
    // Two things can go wrong, a reply that does not decode and a decoded plan that buildMission()
    // turns down. Both end in the same branch, which keeps the raw answer for diagnosis.
    std::optional<Mission> mission = raw ? MissionPlanner::buildMission(*raw, now()) : std::nullopt;
    if (!mission) {
        ACPBridge::dumpRaw(answer, rawAnswerName); // the cache folder, owner only
        setGenerationError(QStringLiteral("The mission plan was not readable — please try again."));
        m_store.reportFailure(lcMissions(), project.name + QStringLiteral(": mission plan not readable"),
                              QStringLiteral("generateMission: unparseable plan for %1 (%2 chars)")
                                  .arg(project.name)
                                  .arg(text::graphemeCount(answer)));
        co_return std::nullopt;
    }
    // Shown before it is stored, so the user need not wait for the disk. The save is awaited next,
    // so the ready message comes after it; a failed save is logged by keepSaved() and does not
    // withdraw the plan.
    setActiveMission(mission);
    co_await persist(*mission, project);
    if (!self)
        throw Cancelled();
    const qsizetype steps = std::ssize(mission->steps);
    setStatus(QStringLiteral("🎯 Mission ready: %1 — %2 steps").arg(project.name).arg(steps));
    WibbeltLogger::write(
        lcMissions(), QtInfoMsg,
        QStringLiteral("🎯 mission planned for %1: %2 steps — %3").arg(project.name).arg(steps).arg(mission->goal));
    co_return mission;
}

// MARK: - Storing

namespace {

// A write's outcome: its failure text, empty when it went well or was dropped because `stop`
// was requested, and the record as written, absent when nothing was.
struct WriteOutcome {
    QString failure;
    std::optional<WibbeltData> written;
};

// Runs on the pool.
WriteOutcome outcomeOfWrite(MissionRecordWrites& writes, const Mission& mission,
                            const ProjectScanner::DiscoveredProject& project, const std::stop_token& stop)
{
    try {
        return {{}, writes.write(project, mission, stop)};
    } catch (const std::exception& error) {
        const QString text = QString::fromUtf8(error.what());
        // An empty failure text means success to the callers, so an exception without a message
        // gets a text of its own. Otherwise a failed write would pass for a good one, and a step's
        // work could start without its record.
        return {text.isEmpty() ? QStringLiteral("the record could not be written") : text, std::nullopt};
    }
}

// The write's failure text and the project's row it leaves: the record just written, which is
// what the file now holds, else the file read again. Runs on the pool.
std::pair<QString, FolderCache> saveWithRow(MissionRecordWrites& writes, const Mission& mission,
                                            const ProjectScanner::DiscoveredProject& project,
                                            const std::vector<WatchFolder>& folders, const std::stop_token& stop)
{
    WriteOutcome outcome = outcomeOfWrite(writes, mission, project, stop);
    FolderCache row = outcome.written ? FolderCache::of(project, folders, std::move(outcome.written))
                                      : FolderCache::read(project, folders);
    return std::pair(std::move(outcome.failure), std::move(row));
}

} // namespace

QCoro::Task<QString> MissionRunner::writeMission(Mission mission, DiscoveredProject project, std::stop_token stop)
{
    // The job holds m_writes and copies of its arguments rather than the runner. Going through
    // m_jobs makes the destructor wait for it.
    auto write = [writes = m_writes, mission, project, stop] {
        return outcomeOfWrite(*writes, mission, project, stop).failure;
    };
    co_return co_await m_jobs.run(std::move(write));
}

QCoro::Task<MissionRunner::Saved> MissionRunner::saveAndRead(Mission mission, DiscoveredProject project,
                                                             std::stop_token stop, std::optional<QDateTime> limitsAt)
{
    // One trip to the pool for the write, the row it leaves and the limits: a step saves twice,
    // and each further trip is a wait of its own on a loaded machine.
    auto save = [writes = m_writes, mission = std::move(mission), project = std::move(project),
                 folders = m_store.state().config.watchedFolders, limitsAt, stop] {
        // The row comes back even when the write failed or was dropped; it then shows what the
        // file holds, not what was meant to be written. The limits are likewise read whatever the
        // write's outcome.
        auto [failure, row] = saveWithRow(*writes, mission, project, folders, stop);
        Saved saved{std::move(failure), std::move(row), std::nullopt};
        if (limitsAt)
            saved.limits = readAgentLimits(*limitsAt);
        return saved;
    };
    co_return co_await m_jobs.run(std::move(save));
}

void MissionRunner::keepSaved(Saved saved, const QString& projectName)
{
    if (!saved.failure.isEmpty())
        WibbeltLogger::write(lcMissions(), QtCriticalMsg,
                             QStringLiteral("mission persist ") + projectName + QStringLiteral(": ") + saved.failure);
    // Done after a failure too, so the store's row follows the file and not the mission held in
    // memory.
    m_store.cache().replaceRow(std::move(saved.row));
}

QCoro::Task<> MissionRunner::persist(Mission mission, DiscoveredProject project, std::stop_token stop)
{
    QPointer self(this);
    // Copied out first, because the project is moved into the save on the next line.
    const QString name = project.name;
    Saved saved = co_await saveAndRead(std::move(mission), std::move(project), std::move(stop));
    if (!self)
        co_return;
    keepSaved(std::move(saved), name);
}

// `run` is held by reference across the wait, so the caller must await this and keep the run alive
// until it ends. The runner is checked before `run` is written to.
QCoro::Task<> MissionRunner::persistReadingLimits(Run& run, std::stop_token stop)
{
    QPointer self(this);
    Saved saved = co_await saveAndRead(run.mission, run.project, std::move(stop), now());
    if (!self)
        co_return;
    run.limits = std::move(saved.limits);
    keepSaved(std::move(saved), run.project.name);
}

// The mission is copied when this is called, not when the job runs, so the run must already hold
// the state that is to be stored. Later changes to it do not reach the write.
std::function<void()> MissionRunner::persistBeforeWork(const Run& run, std::stop_token stop,
                                                       std::function<void()> announce)
{
    // The row the write left and whether it landed, for the GUI thread: delivered there ahead
    // of the agent's first progress line and of the turn's end.
    struct Landed {
        FolderCache row;
        bool written = false;
    };
    // The stop is looked at twice: on the pool when the result is sent, and again on the GUI
    // thread, since a cancel can arrive between the two. The row is handed over in both cases;
    // only the announcement is held back.
    const ProgressRelay<Landed> landed(this, [this, announce = std::move(announce), stop](const Landed& saved) {
        m_store.cache().replaceRow(saved.row);
        // A cancel that came meanwhile has said what became of the mission; that stands.
        if (saved.written && !stop.stop_requested())
            announce();
    });
    return [writes = m_writes, mission = run.mission, project = run.project,
            folders = m_store.state().config.watchedFolders, landed, stop] {
        auto [failure, row] = saveWithRow(*writes, mission, project, folders, stop);
        // Sent before the throws below, so the store gets the row even when the step's work is not
        // going to start. A requested stop counts as not written, because an empty failure text
        // also stands for a dropped write.
        landed(Landed{std::move(row), failure.isEmpty() && !stop.stop_requested()});
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        throwIfCancelled(stop); // the write was dropped: the cancel's record stands, no work begins
    };
}

MissionRunner::AfterTurn MissionRunner::settleVerdict(const Run& run, QUuid stepId, std::stop_token stop) const
{
    // Counts the turn in a copy and leaves the run's own mission alone. With turnsUsed at 3, the
    // settled mission is stored with 4, while run.mission still says 3 until the caller takes over
    // the result. Without a verdict this count is discarded with the copy.
    Mission afterTurn = run.mission;
    afterTurn.turnsUsed += 1;
    return [writes = m_writes, mission = std::move(afterTurn), stepId, project = run.project,
            folders = m_store.state().config.watchedFolders, clock = m_clock,
            stop](const QString& reply) -> std::optional<Settled> {
        const std::optional<StepVerdict> verdict = MissionPlanner::parseVerdict(reply);
        if (!verdict || stop.stop_requested())
            return std::nullopt; // a stopped run's record is the cancel's to write
        // One reading of the clock serves both the mission's change and the limit check, so the
        // two agree on the time.
        const QDateTime at = clock();
        Mission settled = Mission::advance(mission, MissionOutcome::verdict(stepId, verdict->green, verdict->evidence),
                                           at);
        auto [failure, row] = saveWithRow(*writes, settled, project, folders, stop);
        Saved saved{std::move(failure), std::move(row), readAgentLimits(at)};
        // Returned even when the save failed. The failure text travels in `saved`, so whoever
        // receives it must look there before treating the mission as stored.
        return Settled{*verdict, std::move(settled), std::move(saved)};
    };
}

// MARK: - Checks

bool MissionRunner::needsStateCheck(const Mission& mission)
{
    // Only the start of the evidence counts. "Interrupted work — state must be checked: the user
    // stopped a running step" needs a check; the same text behind checkedPrefix does not.
    return std::ranges::any_of(mission.steps, [](const MissionStep& step) {
        return step.status == Status::Running || (step.evidence && step.evidence->startsWith(interruptionPrefix));
    });
}

std::optional<Mission> MissionRunner::preparedForResume(const Mission& mission)
{
    if (!mayBeDrivenOn(mission.state) || needsStateCheck(mission))
        return std::nullopt;
    // Works on a copy, so the mission held stays unchanged until the prepared one has been stored.
    // For example, a failed mission whose second step is red comes out paused with that step
    // pending and its evidence gone. updatedAt is left as it was.
    Mission prepared = mission;
    for (MissionStep& step : prepared.steps) {
        if (step.status == Status::Red) {
            step.status = Status::Pending;
            step.evidence.reset();
        }
    }
    if (prepared.state == State::Failed)
        prepared.state = State::Paused;
    return prepared;
}

// MARK: - The user's controls

void MissionRunner::cancel()
{
    // Requested before the check for an active mission, because a resume's or state check's write
    // can belong to a failed one. The gate is resolved early for the same reason: neither may
    // depend on the return below.
    m_resumeStop.request_stop();
    resolveGate(GateDecision::cancel);
    // A mission no longer active is ending by itself: its loop's last save must still land.
    if (!m_activeMission || !m_activeMission->isActive())
        return;
    m_loopStop.request_stop(); // the agent's whole process group ends with its run
    // Taken from the mission before it is replaced, as it decides both the outcome and the texts.
    // With a running step the mission fails with interruption evidence, since the project may be
    // half changed; without one it is simply cancelled.
    const bool running = hasRunningStep(*m_activeMission);
    const Mission stopped = advanced(*m_activeMission,
                                     running ? MissionOutcome::failed(interruptionPrefix + userStopped)
                                             : MissionOutcome::cancelled());
    setActiveMission(stopped);
    setLiveLine(running ? QStringLiteral("Stopping the work; check its effects before resuming.")
                        : QStringLiteral("Mission cancelled."));
    if (const auto found = activeProject()) {
        // The status line named the running step; it says what became of the mission instead.
        setStatus(QStringLiteral("🎯 ") + found->name
                  + (running ? QStringLiteral(": work stopped — check its effects before resuming")
                             : QStringLiteral(": mission cancelled")));
        // Passes no stop token. The loop's saves carry the one just requested and write nothing
        // from then on, so this record is the one that stands.
        persist(stopped, *found);
    }
}

void MissionRunner::discard()
{
    // Looked up first, because clearing the project id below would leave nothing to find and the
    // cancelled plan could not be stored.
    const auto found = activeProject();
    if (!m_activeMission || m_activeMission->state != State::Planned || !found)
        return;
    const Mission cancelled = advanced(*m_activeMission, MissionOutcome::cancelled());
    setActiveMission(std::nullopt);
    setProjectId(std::nullopt);
    persist(cancelled, *found);
}

void MissionRunner::resume()
{
    if (m_isDriving || m_isResuming || !m_activeMission || !mayBeDrivenOn(m_activeMission->state))
        return;
    const auto prepared = preparedForResume(*m_activeMission);
    if (!prepared) {
        setLiveLine(QStringLiteral("The interrupted step may have changed the project. Inspect its state before "
                                   "starting a new mission."));
        m_store.reportFailure(lcMissions(), QStringLiteral("Mission needs a state check before work can continue"));
        return;
    }
    // Nothing had to change, as with a gated or paused mission without red steps, so driving can
    // start without a write. A failed mission does not get here, since its state was turned into
    // paused.
    if (*prepared == *m_activeMission) {
        mLog(QStringLiteral("Resume from ") + enumToString(m_activeMission->state));
        start();
        return;
    }
    const auto found = activeProject();
    if (!found)
        return;
    // Keeps a second resume() out while the write is under way. The fresh stop source matters
    // because an earlier cancel() has left the old one requested, which would drop this write at
    // once.
    m_isResuming = true;
    m_resumeStop = std::stop_source();
    // The id and time of the mission as it is now let the coroutine notice afterwards whether it
    // was replaced or advanced during the write.
    storeThenStart(*prepared, *found, m_activeMission->id, m_activeMission->updatedAt);
}

QCoro::Task<> MissionRunner::storeThenStart(Mission prepared, DiscoveredProject project, QUuid missionId,
                                            QDateTime updatedAt)
{
    QPointer self(this);
    const std::stop_token stop = m_resumeStop.get_token();
    const QString failure = co_await writeMission(prepared, project, stop);
    if (!self)
        co_return;
    // An empty failure also results when the stop dropped the write, hence the stop check in the
    // next branch. That branch further requires the same project, mission and change time, so a
    // cancel or a switch of project during the write keeps the loop from starting.
    if (!failure.isEmpty()) {
        setLiveLine(QStringLiteral("Could not save the resume state: ") + failure);
    } else if (!stop.stop_requested() && m_projectId == project.id && m_activeMission
               && m_activeMission->id == missionId && m_activeMission->updatedAt == updatedAt) {
        setActiveMission(prepared);
        m_store.cache().refreshOne(project);
        mLog(QStringLiteral("Resume after durable state update"));
        m_isResuming = false;
        start();
    }
    m_isResuming = false;
}

void MissionRunner::acknowledgeStateCheck()
{
    const auto found = activeProject();
    if (!m_activeMission || !found || m_isDriving
        || (m_activeMission->state != State::Failed && m_activeMission->state != State::Paused)
        || !needsStateCheck(*m_activeMission))
        return;
    // Only the evidence changes; the step's status and the mission's state stay. A later resume()
    // is what turns a red step back to pending.
    Mission checked = *m_activeMission;
    for (MissionStep& step : checked.steps)
        if (step.evidence && step.evidence->startsWith(interruptionPrefix))
            step.evidence = checkedPrefix + *step.evidence;
    // A new source, because the cancel() that interrupted the step has already requested the old
    // one, and the write would be dropped.
    m_resumeStop = std::stop_source();
    storeStateCheck(checked, *found, m_activeMission->updatedAt);
}

QCoro::Task<> MissionRunner::storeStateCheck(Mission checked, DiscoveredProject project, QDateTime updatedAt)
{
    QPointer self(this);
    const std::stop_token stop = m_resumeStop.get_token();
    const QString failure = co_await writeMission(checked, project, stop);
    if (!self)
        co_return;
    if (!failure.isEmpty()) {
        setLiveLine(QStringLiteral("Could not save the state check: ") + failure);
        co_return;
    }
    // The check is on file by now. If the user has moved to another mission, or this one has
    // changed since, the copy made before the write must not overwrite what is held.
    if (m_projectId != project.id || !m_activeMission || m_activeMission->id != checked.id
        || m_activeMission->updatedAt != updatedAt)
        co_return;
    setActiveMission(checked);
    m_store.cache().refreshOne(project);
    // Recording the check does not start any work; the user has to call for the resume separately.
    setLiveLine(QStringLiteral("State check recorded. Resume separately when ready."));
}

} // namespace tavrin
