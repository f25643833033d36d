#pragma once

// The condensed metrics of one submission period, as the tester service receives them.

#include <QJsonObject>
#include <QJsonValue>

namespace tavrin::quillon {

struct SessionMetrics {
    qint64 totalSessions = 0;
    qint64 activeMinutes = 0;
    qint64 uniqueScreens = 0;
    qint64 totalScreenViews = 0;
    double avgTapsPerMinute = 0;
    qint64 tasksStarted = 0;
    qint64 tasksCompleted = 0;
    qint64 crashes = 0;
    qint64 errors = 0;
    qint64 feedbackCount = 0;
    qint64 avgFeedbackLength = 0;

    // Every member required. Throws json::DecodeError.
    static SessionMetrics fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const SessionMetrics&) const = default;
};

} // namespace tavrin::quillon
