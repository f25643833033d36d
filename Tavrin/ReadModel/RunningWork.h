#pragma once

// The work still running for the user's projects and the end-of-day report, as the features that
// show and stop it read it: the last sweep, what is being stopped, the agents at work, the report,
// the fleet's control room. The doorman keeps it and fills this part; a reader never reaches its
// slice.

#include "Tavrin/ReadModel/AgentSessions.h"
#include "Tavrin/ReadModel/EveningReport.h"
#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

class RunningWork {
public:
    // Dev servers and containers of the projects not touched today.
    using Resting = std::pair<std::vector<Abraeumer::Server>, std::vector<Abraeumer::Container>>;

    // The last sweep; none before the first.
    virtual const std::optional<Abraeumer::Snapshot>& running() const = 0;
    // The project paths touched today, and what is being stopped now: "pid-<id>" for a dev
    // server, the container id, the simulator's udid.
    virtual const QSet<QString>& touchedToday() const = 0;
    virtual const QSet<QString>& stopping() const = 0;
    virtual Resting restingRunning() const = 0;
    // "Continue", "Park", "Stop" or "Merge" for a project whose decision still counts.
    virtual std::optional<QString> steeringLabel(const QString& path) const = 0;
    // The agents at work, from the last sampling, and the distinct tools at work in one project
    // ("Claude", "Codex"), sorted.
    virtual const std::vector<SessionWatch::Session>& sessions() const = 0;
    virtual QStringList sessionTools(const QString& path) const = 0;
    // The last end-of-day report; none before the first check.
    virtual const std::optional<Feierabend::Report>& eveningReport() const = 0;
    // The control room's address; none until the fleet names a brain machine that answers.
    virtual const std::optional<QUrl>& fleetLeitstand() const = 0;

    virtual QCoro::Task<> refreshRunning() = 0;
    virtual QCoro::Task<> refreshSessions() = 0;
    virtual QCoro::Task<> checkEvening() = 0;
    // The user asked for the review before its hour.
    virtual void setEveningRequested(bool requested) = 0;
    virtual QCoro::Task<> shutdownSimulator(Abraeumer::Simulator simulator) = 0;
    // Everything running for the project.
    virtual QCoro::Task<> stopAll(QString path) = 0;
    virtual QCoro::Task<> stopResting(Resting resting) = 0;
    // The fleet read anew, with the control room's address; and the control room opened in the
    // window's web page.
    virtual QCoro::Task<> refreshFleet() = 0;
    virtual void openLeitstand() = 0;

    // Call `changed` after each change of the running work (and its refresh and stops), of the
    // agents at work, of the report (and its check), as long as `context` lives.
    virtual void watchRunning(QObject* context, std::function<void()> changed) const = 0;
    virtual void watchSessions(QObject* context, std::function<void()> changed) const = 0;
    virtual void watchEvening(QObject* context, std::function<void()> changed) const = 0;

protected:
    RunningWork() = default;
    ~RunningWork() = default;
    RunningWork(const RunningWork&) = default;
    RunningWork& operator=(const RunningWork&) = default;
};

} // namespace tavrin
