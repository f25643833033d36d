#pragma once

// What the hygiene's lists, pages and bridge actions ask of the running work the doorman keeps:
// a refresh, the stops, the end-of-day check, the fleet read anew. The application hands them
// over (the hygiene names not the doorman); each reaches the doorman when it is asked, and does
// nothing while there is none. What the doorman then holds the hygiene reads from the read model.

#include "Tavrin/ReadModel/RunningReading.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace tavrin {

struct RunningOrders {
    std::function<QCoro::Task<>()> refreshRunning = []() -> QCoro::Task<> { co_return; };
    std::function<QCoro::Task<>()> checkEvening = []() -> QCoro::Task<> { co_return; };
    // The running work refreshed, then the end-of-day check.
    std::function<QCoro::Task<>()> refreshThenCheckEvening = []() -> QCoro::Task<> { co_return; };
    // The user asked for the review before its hour.
    std::function<void(bool requested)> setEveningRequested = [](bool) {};
    std::function<QCoro::Task<>(Abraeumer::Simulator)> shutdownSimulator = [](Abraeumer::Simulator) -> QCoro::Task<> {
        co_return;
    };
    // Everything running for the project.
    std::function<QCoro::Task<>(QString path)> stopAll = [](QString) -> QCoro::Task<> { co_return; };
    std::function<QCoro::Task<>(RunningReading::Resting)> stopResting = [](RunningReading::Resting) -> QCoro::Task<> {
        co_return;
    };
    // The control room's address read anew, and the control room opened in the window's web page.
    std::function<QCoro::Task<>()> refreshFleet = []() -> QCoro::Task<> { co_return; };
    std::function<void()> openLeitstand = [] {};
};

} // namespace tavrin
