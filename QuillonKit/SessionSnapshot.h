#pragma once

// What the kit has counted in the current testing session, read locally; nothing is fetched.

#include <QString>

#include <optional>

namespace tavrin::quillon {

struct SessionSnapshot {
    std::optional<QString> sessionId;
    qint64 foregroundSeconds = 0;
    qint64 screenViews = 0;
    qint64 uniqueScreens = 0;
    qint64 taps = 0;
    qint64 errors = 0;
    qint64 crashes = 0;
    qint64 tasksCompleted = 0;
    qint64 feedbackCount = 0;

    bool operator==(const SessionSnapshot&) const = default;
};

} // namespace tavrin::quillon
