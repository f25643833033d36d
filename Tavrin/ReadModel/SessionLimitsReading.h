#pragma once

// The agents' running sessions and limits as the e-ink display and the keypad show them: the
// usage slice provides it while it lives; without it no session runs and no limit is known.
// Reading the sessions again and probing stale limits are the usage's, asked through the asking
// feature's own orders.

#include "Tavrin/AI/ClaudeUsage.h"
#include "Tavrin/ReadModel/DisplayRecords.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

class SessionLimitsReading {
public:
    // The running Claude Code sessions, in order.
    virtual std::vector<DisplaySession> sessions() const = 0;
    // The stored limits of "Claude" or "Codex".
    virtual std::optional<ClaudeUsage::Limits> storedLimits(const QString& tool) const = 0;
    // A tool's pace for the given limits at `now`; none while there is too little to tell.
    virtual std::optional<DisplayPace> pace(const QString& tool, const ClaudeUsage::Limits& limits,
                                            const QDateTime& now) const = 0;
    // Codex's limits read afresh from its session logs; blocking: call it on a worker.
    virtual std::optional<ClaudeUsage::Limits> readCodexLimits(const QDateTime& now) const = 0;

protected:
    SessionLimitsReading() = default;
    ~SessionLimitsReading() = default;
    SessionLimitsReading(const SessionLimitsReading&) = default;
    SessionLimitsReading& operator=(const SessionLimitsReading&) = default;
};

} // namespace tavrin
