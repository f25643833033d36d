#pragma once

// The store's side of the doorman, the agent session watch, the fleet's control room, work still
// running and the end-of-day review; the look-alike check is a part it owns (lookAlikes()). The
// running-work refresh and the end-of-day check are single-flight: a call while one runs marks
// another pass, and the pass under way repeats once for any number of such calls. Stops run one
// after another. GUI thread only; blocking work goes to the I/O pool.

#include "Tavrin/Doorman/DoormanPeers.h"
#include "Tavrin/Doorman/DoormanState.h"
#include "Tavrin/Doorman/LookAlikeCheck.h"
#include "Tavrin/Doorman/RunningRequests.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringItem.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <stop_token>
#include <utility>

namespace tavrin {

class WibbeltStore;

class DoormanStore final : public QObject,
                           public RunningReading,
                           public AgentsAtWork,
                           public EveningReading,
                           public RunningRequests {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DoormanStore)

public:
    static constexpr int eveningHour = 17;

    DoormanStore(WibbeltStore& store, DoormanPeers peers);
    // Stops the reads and checks under way: their git runs and sweeps end and no further one starts.
    ~DoormanStore() override;

    const DoormanState& state() const { return m_state; }
    DoormanPeers& peers() { return m_peers; }

    // The look-alike check and its matches, the doorman proper.
    LookAlikeCheck& lookAlikes() { return m_lookAlikes; }
    const LookAlikeCheck& lookAlikes() const { return m_lookAlikes; }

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
    DoormanPeers m_peers;
    DoormanState m_state;
    qint64 m_arbeitDays = 7;
    bool m_runningRefreshAgain = false;
    bool m_eveningCheckAgain = false;
    // Stops every read and check the slice started (look-alikes, sessions, fleet, running work,
    // the end of day) when the slice goes.
    std::stop_source m_stop;
    // Declared after the peers and the stop source it reads.
    LookAlikeCheck m_lookAlikes{m_store, m_peers, m_stop.get_token()};
};

} // namespace tavrin
