/*
 * Reads and writes the raw counters as JSON through one field table and condenses them into
 * SessionMetrics. aggregate() derives minutes, distinct screens and averages, copies the remaining
 * counters unchanged and leaves the raw values as they are.
 */
#include "QuillonKit/Weekly/RawMetrics.h"

#include "common/JsonFields.h"

#include <QSet>

#include <cmath>

namespace tavrin::quillon {

namespace {

// The one table serves both directions, so a key cannot differ between reading and writing.
// Renaming a key cuts off data stored under the old name.
constexpr auto rawMetricsFields = json::fields<RawMetrics>(
    json::field(u"totalSessions", &RawMetrics::totalSessions),
    json::field(u"foregroundSeconds", &RawMetrics::foregroundSeconds),
    json::field(u"totalScreenViews", &RawMetrics::totalScreenViews),
    json::field(u"screenNames", &RawMetrics::screenNames, json::codec::TextList{}),
    json::field(u"taps", &RawMetrics::taps), json::field(u"tasksStarted", &RawMetrics::tasksStarted),
    json::field(u"tasksCompleted", &RawMetrics::tasksCompleted), json::field(u"crashes", &RawMetrics::crashes),
    json::field(u"errors", &RawMetrics::errors), json::field(u"feedbackCount", &RawMetrics::feedbackCount),
    json::field(u"feedbackLengthTotal", &RawMetrics::feedbackLengthTotal));

} // namespace

RawMetrics RawMetrics::fromJson(const QJsonValue& value)
{
    return rawMetricsFields.read(value);
}

QJsonObject RawMetrics::toJson() const
{
    return rawMetricsFields.write(*this);
}

SessionMetrics RawMetrics::aggregate() const
{
    SessionMetrics metrics;
    metrics.totalSessions = totalSessions;
    // Whole minutes: 150 seconds give 2, and the tap average divides by that, so 7 taps make 3.5
    // and not 2.8. Below 60 seconds this is 0, which is why the average is then set to 0 without
    // dividing.
    metrics.activeMinutes = foregroundSeconds / 60;
    // The set drops repeats: Home, List, Home count as 2.
    metrics.uniqueScreens = qint64(QSet<QString>(screenNames.begin(), screenNames.end()).size());
    metrics.totalScreenViews = totalScreenViews;
    // std::round rounds halves away from zero.
    metrics.avgTapsPerMinute = foregroundSeconds < 60
        ? 0.0
        : std::round(double(taps) / double(metrics.activeMinutes) * 100.0) / 100.0;
    metrics.tasksStarted = tasksStarted;
    metrics.tasksCompleted = tasksCompleted;
    metrics.crashes = crashes;
    metrics.errors = errors;
    metrics.feedbackCount = feedbackCount;
    // Whole-number division drops the fraction: a total of 250 over 3 entries gives 83. With no
    // feedback the answer is 0 and nothing is divided.
    metrics.avgFeedbackLength = feedbackCount >= 1 ? feedbackLengthTotal / feedbackCount : 0;
    return metrics;
}

} // namespace tavrin::quillon
