#pragma once

// What other features ask of the agents' usage: the limits read afresh, the running sessions
// read again. The usage slice answers; what it reads they read from the read model
// (ReadModel/UsageReading.h, the panel's limits).

#include <QCoro/QCoroTask>
#include <QDateTime>

namespace tavrin {

class WibbeltStore;

class UsageRequests {
public:
    // The usage's requests; nullptr while no usage is attached. Looked up at each use: after a
    // wait it may have gone.
    static UsageRequests* of(WibbeltStore& store);

    // Both agents' limits read again; Codex at most every five minutes unless `force`.
    virtual QCoro::Task<> refreshClaudeLimits(QDateTime now, bool force) = 0;
    // The running sessions read again from their session files.
    virtual void refreshClaudeSessions() = 0;

protected:
    UsageRequests() = default;
    ~UsageRequests() = default;
    UsageRequests(const UsageRequests&) = default;
    UsageRequests& operator=(const UsageRequests&) = default;
};

} // namespace tavrin
