#pragma once

// What the other features ask of the running work the doorman keeps: a refresh, a stop, the
// end-of-day check, the fleet read anew. The doorman's slice answers; what it finds they read
// from the read model (ReadModel/RunningReading.h, AgentsAtWork.h, EveningReading.h).

#include "Tavrin/ReadModel/RunningReading.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace tavrin {

class WibbeltStore;

class RunningRequests {
public:
    // The doorman's requests; nullptr while no doorman is attached. Looked up at each use: after
    // a wait it may have gone.
    static RunningRequests* of(WibbeltStore& store);

    virtual QCoro::Task<> refreshRunning() = 0;
    virtual QCoro::Task<> refreshSessions() = 0;
    virtual QCoro::Task<> checkEvening() = 0;
    // The user asked for the review before its hour.
    virtual void setEveningRequested(bool requested) = 0;
    virtual QCoro::Task<> shutdownSimulator(Abraeumer::Simulator simulator) = 0;
    // Everything running for the project.
    virtual QCoro::Task<> stopAll(QString path) = 0;
    virtual QCoro::Task<> stopResting(RunningReading::Resting resting) = 0;
    // The fleet read anew, with the control room's address; and the control room opened in the
    // window's web page.
    virtual QCoro::Task<> refreshFleet() = 0;
    virtual void openLeitstand() = 0;

protected:
    RunningRequests() = default;
    ~RunningRequests() = default;
    RunningRequests(const RunningRequests&) = default;
    RunningRequests& operator=(const RunningRequests&) = default;
};

// The running work refreshed, then the end-of-day check, unless `stillWanted` says no once the
// refresh is done; the doorman is looked up again after the refresh.
QCoro::Task<> refreshRunningThenEvening(
    WibbeltStore& store, std::function<bool()> stillWanted = [] { return true; });

} // namespace tavrin
