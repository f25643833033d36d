#pragma once

// What the e-ink display asks of the features it shows, which it names not: the application
// fills each order when it assembles the features; an empty one asks nothing. Putting a project
// into Focus or taking it out (the settings pane's Focus list), reading the running sessions
// again and probing the stale Claude limits (before each push).

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QUuid>

#include <functional>

namespace tavrin {

struct DisplayOrders {
    std::function<void(const QUuid& project, bool on)> setFocus;
    std::function<void()> refreshSessions;
    std::function<QCoro::Task<>(const QDateTime& now)> probeLimitsIfStale;
};

} // namespace tavrin
