#pragma once

// The store's side of the doorman, the agent session watch, the fleet's control room, work still
// running and the end-of-day review. The checks are single-flight: the doorman check drops a call
// while one runs; the running-work refresh and the end-of-day check mark another pass instead,
// and the pass under way repeats once for any number of such calls. Stops run one after another.
// GUI thread only; blocking work goes to the I/O pool.

#include "Tavrin/Doorman/DoormanPeers.h"
#include "Tavrin/Doorman/DoormanState.h"
#include "Tavrin/Doorman/RunningRequests.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/LookAlikes.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <stop_token>
#include <utility>

namespace tavrin {

class UsageStore;
class WibbeltStore;

class DoormanStore final : public QObject,
                           public RunningReading,
                           public AgentsAtWork,
                           public EveningReading,
                           public RunningRequests,
                           public LookAlikes {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoormanStore)

public:
    static constexpr qint64 doormanInterval = 3600;
    static constexpr int eveningHour = 17;

    DoormanStore(WibbeltStore& store, DoormanPeers peers);
    // Stops the reads and checks under way: their git runs and sweeps end and no further one starts.
    ~DoormanStore() override;

    const DoormanState& state() const { return m_state; }
    DoormanPeers& peers() { return m_peers; }

    // The doorman: one check at most hourly unless forced; the open matches are those whose new
    // project has not been decided meanwhile.
    QCoro::Task<> checkDoorman(bool force);
    std::vector<Doorman::Match> doormanOpen() const override;
    void watchMatches(QObject* context, std::function<void()> changed) const override;
    std::optional<Doorman::Match> doormanMatch(const QString& path) const;
    QCoro::Task<> doormanMerge(Doorman::Match match);
    // Remembers the new project as standing alone (saved in the configuration).
    void doormanDismiss(const Doorman::Match& match);
    // The file system's creation time of a file or folder.
    static std::optional<QDateTime> creationDate(const QString& path);
    // The time of the oldest commit; none when git fails. Blocking; a stop request ends git and
    // throws Cancelled.
    static std::optional<QDateTime> firstCommit(const QString& path, std::stop_token stop = {});

    // Agents at work: the sampled tools per project, then the running Claude Code sessions.
    QCoro::Task<> refreshSessions() override;
    QStringList sessionTools(const QString& path) const override;

    // The fleet's control room.
    QCoro::Task<> refreshFleet() override;
    void openLeitstand() override;

    // Running work and the end-of-day review.
    QCoro::Task<> refreshRunning() override;
    QCoro::Task<> checkEvening() override;
    // Refreshes running work, then checks the evening when it is due; returns at once.
    void refreshDashboardChecks();
    QCoro::Task<bool> stopServer(Abraeumer::Server server, bool refresh);
    QCoro::Task<bool> stopContainers(std::vector<Abraeumer::Container> containers, bool refresh);
    QCoro::Task<> shutdownSimulator(Abraeumer::Simulator simulator) override;
    QCoro::Task<> stopAll(QString path) override;
    QCoro::Task<> stopResting(Resting resting) override;
    Resting restingRunning() const override;
    bool eveningCardShown() const;
    void setEveningRequested(bool requested) override;
    std::optional<QString> steeringLabel(const QString& path) const override;

    // The running work as the read model hands it on.
    const std::optional<Abraeumer::Snapshot>& running() const override { return m_state.running; }
    const QSet<QString>& touchedToday() const override { return m_state.runningTouchedToday; }
    const QSet<QString>& stopping() const override { return m_state.stopping; }
    const std::vector<SessionWatch::Session>& sessions() const override { return m_state.sessions; }
    const std::optional<Feierabend::Report>& eveningReport() const override { return m_state.eveningReport; }
    const std::optional<QUrl>& fleetLeitstand() const override { return m_state.fleetLeitstand; }
    void watchRunning(QObject* context, std::function<void()> changed) const override;
    void watchSessions(QObject* context, std::function<void()> changed) const override;
    void watchEvening(QObject* context, std::function<void()> changed) const override;

    // How many days back the work list looks: 7 or 30.
    qint64 arbeitDays() const { return m_arbeitDays; }
    void setArbeitDays(qint64 days);

Q_SIGNALS:
    // One per area of the state, each once a change of it has finished.
    void matchesChanged(); // look-alike matches, when checked, whether a check runs
    void sessionsChanged(); // agent sessions
    void fleetChanged(); // the fleet and its control room's address
    void runningChanged(); // running work, its refresh, what is touched today and being stopped
    void eveningChanged(); // the end-of-day report, its check and whether it was asked for
    void arbeitDaysChanged(); // the work list's window of days

private:
    QCoro::Task<> afterStop();
    std::vector<SessionWatch::Project> projectRefs() const;
    std::vector<Feierabend::Candidate> eveningCandidates() const;
    QSet<QString> touchedTodayPaths(const QDateTime& now) const;
    QString codexRoot() const;
    void setStatus(const QString& message);

    WibbeltStore& m_store;
    // The running sessions it reads are the usage slice's.
    UsageStore& m_usage;
    DoormanPeers m_peers;
    DoormanState m_state;
    qint64 m_arbeitDays = 7;
    bool m_runningRefreshAgain = false;
    bool m_eveningCheckAgain = false;
    // Stops every read and check the slice started (look-alikes, sessions, fleet, running work,
    // the end of day) when the slice goes.
    std::stop_source m_stop;
};

} // namespace tavrin
