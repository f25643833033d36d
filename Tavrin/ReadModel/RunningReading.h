#pragma once

// The work still running for the user's projects, as the features that show it read it: the last
// sweep, the projects touched today, what is being stopped, the fleet's control room. The doorman
// keeps it and fills this part; its refreshes and stops are the doorman's own requests
// (Doorman/RunningRequests.h), and a reader never reaches its slice.

#include "Tavrin/ReadModel/RunningSnapshot.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

class RunningReading {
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
    // The control room's address; none until the fleet names a brain machine that answers.
    virtual const std::optional<QUrl>& fleetLeitstand() const = 0;
    // Calls `changed` after each change of the running work (and its refresh and stops), as long
    // as `context` lives.
    virtual void watchRunning(QObject* context, std::function<void()> changed) const = 0;

protected:
    RunningReading() = default;
    ~RunningReading() = default;
    RunningReading(const RunningReading&) = default;
    RunningReading& operator=(const RunningReading&) = default;
};

} // namespace tavrin
