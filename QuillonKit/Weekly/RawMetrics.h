#pragma once

// The raw counters of a submission period under "metrics_raw": the kit raises them as events
// arrive and condenses them once per period.

#include "QuillonKit/Weekly/SessionMetrics.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace tavrin::quillon {

struct RawMetrics {
    qint64 totalSessions = 0;
    qint64 foregroundSeconds = 0;
    qint64 totalScreenViews = 0;
    QStringList screenNames; // each name once, in first-seen order
    qint64 taps = 0;
    qint64 tasksStarted = 0;
    qint64 tasksCompleted = 0;
    qint64 crashes = 0;
    qint64 errors = 0;
    qint64 feedbackCount = 0;
    qint64 feedbackLengthTotal = 0; // in user-perceived characters

    static QString storageKey() { return QStringLiteral("metrics_raw"); }

    // Every member required. Throws json::DecodeError.
    static RawMetrics fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // Whole active minutes, taps per active minute to two decimals (from one minute on), distinct
    // screens and the average feedback length (from one message on).
    SessionMetrics aggregate() const;

    bool operator==(const RawMetrics&) const = default;
};

} // namespace tavrin::quillon
