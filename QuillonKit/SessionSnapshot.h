#pragma once

// The figures of the testing session at one moment, for the session-end dialog and the tester's
// dashboard. The counters are the period's raw counters; the reports are this session's own.

#include <QString>

#include <optional>

namespace tavrin::quillon {

struct SessionSnapshot {
    std::optional<QString> sessionId; // absent without a current session
    std::optional<QString> startedAt;
    qint64 foregroundSeconds = 0;
    qint64 screenViews = 0;
    qint64 uniqueScreens = 0;
    qint64 taps = 0;
    qint64 errors = 0;
    qint64 crashes = 0;
    qint64 tasksCompleted = 0;
    qint64 feedbackCount = 0;
    qint64 bugsReported = 0;

    bool operator==(const SessionSnapshot&) const = default;
};

} // namespace tavrin::quillon
