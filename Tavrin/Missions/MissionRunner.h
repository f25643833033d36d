#pragma once

// The one holder of the current mission: the mission a project's mission tab shows and the run
// loop drives. It plans a mission with the configured AI provider, takes a stored one over,
// drives Claude Code or Codex through the steps one turn each (switching between the two
// subscriptions between steps where the settings allow it), waits for the user at every gate,
// and stores the mission in the project's record at every point of progress. GUI thread only;
// the agents, the record writes and every file read run on the I/O pool.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/Missions/GateDecision.h"
#include "Tavrin/Missions/MissionAgentState.h"
#include "Tavrin/Missions/MissionRecordWrites.h"
#include "Tavrin/Missions/StepVerdict.h"
#include "Tavrin/Records/Mission.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/FolderCache.h"
#include "common/JobsInFlight.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace tavrin {

class WibbeltStore;

class MissionRunner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MissionRunner)

public:
    using Clock = std::function<QDateTime()>;
    using DiscoveredProject = ProjectScanner::DiscoveredProject;

    // The evidence of a step that was running when its work stopped; such a step needs the
    // user's state check before the mission may go on.
    static const QString interruptionPrefix;
    static constexpr qint64 turnBudget = 20;

    // `clock` gives the time of every change and of the limit checks (tests pass their own); it
    // is read on the I/O pool too, where a verdict is stored in its turn's trip. `write` stores a
    // mission in its project's record (by default through the store's scanner; tests hold it).
    explicit MissionRunner(WibbeltStore& store, Clock clock = {}, MissionRecordWrites::Write write = {});
    // Stops a run under way and its agent, and returns once the pool's jobs that write a record
    // or read the clock have ended: none of them calls `write` or `clock` after the runner.
    // The mission stays as last stored.
    ~MissionRunner() override;

    const std::optional<Mission>& activeMission() const { return m_activeMission; }
    const std::optional<QUuid>& projectId() const { return m_projectId; }
    const QString& liveLine() const { return m_liveLine; }
    bool isGenerating() const { return m_isGenerating; }
    const std::optional<QString>& generationError() const { return m_generationError; }
    bool isDriving() const { return m_isDriving; }
    // Whether the run loop waits at a gate for the user's decision.
    bool gateWaiting() const { return m_gateWaiting; }

    // Chooses the mission the tab shows: the project's stored one, or with no project the
    // first stored mission that is neither done nor cancelled. While a mission is driven for
    // another project, nothing changes: the loop keeps its project, and the tab shows it.
    void prepareForWindow(std::optional<QUuid> projectId);
    // Plans a mission for the project (or returns the one already active for it); absent when
    // nothing was planned, the reason in generationError().
    QCoro::Task<std::optional<Mission>> generateMission(QUuid projectId);

    // Starts the run loop for the active mission; returns at once.
    void start();
    // The user's decision at the gate the loop waits at; dropped when nothing waits.
    void resolveGate(GateDecision decision);
    void approveGate() { resolveGate(GateDecision::approve); }
    // Stops the mission; a running step becomes an interrupted one.
    void cancel();
    // Throws away a plan that never ran (it stays in the record as cancelled).
    void discard();
    // Goes on with a gated, paused or failed mission; a failed one is stored first.
    void resume();
    // Records that the user checked what an interrupted step did.
    void acknowledgeStateCheck();

    // A step still running, or one that carries the interruption evidence.
    static bool needsStateCheck(const Mission& mission);
    // The mission as it must be before driving goes on: red steps pending again without their
    // evidence, failed turned into paused; absent unless gated, paused or failed without a
    // needed state check.
    static std::optional<Mission> preparedForResume(const Mission& mission);

Q_SIGNALS:
    // activeMission() or projectId() changed.
    void missionChanged();
    // liveLine() changed.
    void liveLineChanged();
    // isGenerating(), generationError(), isDriving() or gateWaiting() changed.
    void runnerChanged();
    // The decision that ends a gate wait; the loop alone awaits it.
    void gateResolved(tavrin::GateDecision decision);

private:
    // The limit readings of both agents, read together.
    struct AgentLimits {
        std::optional<ClaudeUsage::Limits> claude;
        std::optional<ClaudeUsage::Limits> codex;
    };
    // The position of one run: the project and the loop's working copy of its mission.
    struct Run {
        DiscoveredProject project;
        Mission mission;
        MissionAgentState agent;
        // Read in the trip of the verdict's save, for the usage check right after it; absent
        // when the check must read them itself (at the start, after a gate wait).
        std::optional<AgentLimits> limits;
    };
    // A save's outcome: its failure text (empty when it went well), the project's row it leaves
    // and, when asked for, the limit readings read after it.
    struct Saved {
        QString failure;
        FolderCache row;
        std::optional<AgentLimits> limits;
    };
    // A verdict settled on the pool in its turn's own trip: the mission after it, as stored.
    struct Settled {
        StepVerdict verdict;
        Mission mission;
        Saved saved;
    };
    // What the pool does with a turn's reply before the trip ends; absent: nothing settled.
    using AfterTurn = std::function<std::optional<Settled>(const QString& reply)>;
    // A turn's reply and, when the turn had an AfterTurn that found a verdict, what it settled.
    struct TurnEnd {
        QString reply;
        std::optional<Settled> settled;
    };
    // How a run ended: by itself, or quietly because it was cancelled.
    enum class RunEnd { ended, cancelled };

    std::optional<DiscoveredProject> activeProject() const;
    std::optional<DiscoveredProject> project(const QUuid& id) const;
    QDateTime now() const { return m_clock(); }
    // The mission after `outcome`, at the runner's clock; the loop hands its own copy over.
    Mission advanced(Mission mission, const MissionOutcome& outcome) const;

    void setActiveMission(std::optional<Mission> mission);
    void setProjectId(std::optional<QUuid> id);
    void setLiveLine(const QString& line);
    void setGenerating(bool generating);
    void setGenerationError(std::optional<QString> error);
    void setDriving(bool driving);
    void setStatus(const QString& message);
    void adopt(std::optional<Mission> mission);
    void mLog(const QString& text) const;

    // The run loop's saves pass the run's `stop`: once it is requested they write nothing, the
    // cancel writes the record. The user's own changes pass none.
    QCoro::Task<> persist(Mission mission, DiscoveredProject project, std::stop_token stop = {});
    // persist() of the run's mission that also reads the agents' limits in the same trip to the
    // pool, into run.limits: the usage check after a verdict then needs no trip of its own.
    QCoro::Task<> persistReadingLimits(Run& run, std::stop_token stop);
    // Logs a failed save and hands the row it left to the store.
    void keepSaved(Saved saved, const QString& projectName);
    // The record write that must be durable before a step's work begins, as a job for the pool
    // that the step's turn runs ahead of the agent (one trip, not two). It hands the row it
    // leaves to the store and, once the write landed, runs `announce` on the GUI thread, both
    // before anything the agent reports; it throws when the write fails or the run was stopped,
    // so the agent never starts.
    std::function<void()> persistBeforeWork(const Run& run, std::stop_token stop, std::function<void()> announce);
    // The verdict's save as a job for the pool that a step's turn runs after the agent, in the
    // same trip: it reads the verdict from the reply, advances the run's mission (with the turn
    // counted) by it, stores it and reads the agents' limits after it. Nothing is stored when the
    // reply holds no verdict or the run was stopped meanwhile.
    AfterTurn settleVerdict(const Run& run, QUuid stepId, std::stop_token stop) const;
    // The record write alone; its error text, empty on success or when `stop` dropped it.
    QCoro::Task<QString> writeMission(Mission mission, DiscoveredProject project, std::stop_token stop = {});
    // The write and the project's row it leaves, read in the same trip to the pool, with the
    // agents' limits as at `limitsAt` when it is given.
    QCoro::Task<Saved> saveAndRead(Mission mission, DiscoveredProject project, std::stop_token stop,
                                   std::optional<QDateTime> limitsAt = std::nullopt);
    QCoro::Task<> storeThenStart(Mission prepared, DiscoveredProject project, QUuid missionId, QDateTime updatedAt);
    QCoro::Task<> storeStateCheck(Mission checked, DiscoveredProject project, QDateTime updatedAt);
    QCoro::Task<std::optional<Mission>> plan(DiscoveredProject project);

    // The run loop and its parts (MissionRunLoop.cpp).
    QCoro::Task<> runLoop(std::stop_token stop);
    QCoro::Task<RunEnd> drive(Run& run, std::stop_token stop);
    QCoro::Task<bool> startOfRun(Run& run, std::stop_token stop);
    QCoro::Task<RunEnd> stepCycles(Run& run, std::stop_token stop);
    QCoro::Task<std::optional<RunEnd>> approvalGate(Run& run, const MissionStep& step, qsizetype n,
                                                    std::stop_token stop);
    QCoro::Task<std::optional<RunEnd>> workOnStep(Run& run, QUuid stepId, qsizetype n, qsizetype total,
                                                  std::stop_token stop);
    QCoro::Task<std::optional<RunEnd>> actOnVerdict(Run& run, QUuid stepId, qsizetype n, std::stop_token stop);
    // Ends the run on an error: `description` is what the user reads, `kind` the error's type.
    QCoro::Task<> failRun(Run& run, QString description, QString kind, std::stop_token stop);
    QCoro::Task<GateDecision> waitForGate(std::stop_token stop);
    void publish(const Run& run);

    // The agent side (MissionAgentTurns.cpp).
    QCoro::Task<> setUpAgent(Run& run, std::stop_token stop);
    QCoro::Task<> bootstrap(Run& run, std::stop_token stop);
    // `before` runs on the pool ahead of the agent and `after` behind it, in the same trip
    // (empty: nothing).
    QCoro::Task<TurnEnd> turn(Run& run, QString prompt, int timeoutSeconds, QString label, std::stop_token stop,
                              std::function<void()> before = {}, AfterTurn after = {});
    QCoro::Task<> checkUsageBetweenSteps(Run& run, std::stop_token stop);
    // Both agents' limit files as at `at`. Runs on the pool.
    static AgentLimits readAgentLimits(const QDateTime& at);
    QCoro::Task<> rebootstrapClaude(Run& run, std::stop_token stop);
    bool switchingStillAllowed(const Run& run) const;

    WibbeltStore& m_store;
    const Clock m_clock;
    // Every write of a mission record goes through it, from the GUI thread's changes and the
    // pool's jobs alike; the jobs hold it too, so it lives as long as the last of them.
    const std::shared_ptr<MissionRecordWrites> m_writes;
    std::optional<Mission> m_activeMission;
    std::optional<QUuid> m_projectId;
    QString m_liveLine;
    bool m_isGenerating = false;
    std::optional<QString> m_generationError;
    bool m_isDriving = false;
    bool m_gateWaiting = false;
    bool m_isResuming = false;
    // The run loop's stop and that of the resume's or the state check's write: cancel() requests
    // them, and a new run or write gets its own.
    std::stop_source m_loopStop;
    std::stop_source m_resumeStop;
    std::stop_source m_lifetime; // ends the planning request when the runner goes
    // The pool's jobs that call m_writes or m_clock: the record writes and the agents' turns,
    // which write before and after the agent.
    JobsInFlight m_jobs;
};

} // namespace tavrin
