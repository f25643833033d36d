/*
 * Reads and writes the condensed metrics through one shared field table, so the keys accepted on
 * reading and the keys put out on writing cannot drift apart. Both conversions hand the whole work
 * to that table.
 */
#include "QuillonKit/Weekly/SessionMetrics.h"

#include "common/JsonFields.h"

namespace tavrin::quillon {

namespace {

// Ties each JSON key to a member pointer. A counter added to the struct needs an entry here as
// well, or it travels in neither direction.
constexpr auto sessionMetricsFields = json::fields<SessionMetrics>(
    json::field(u"totalSessions", &SessionMetrics::totalSessions),
    json::field(u"activeMinutes", &SessionMetrics::activeMinutes),
    json::field(u"uniqueScreens", &SessionMetrics::uniqueScreens),
    json::field(u"totalScreenViews", &SessionMetrics::totalScreenViews),
    json::field(u"avgTapsPerMinute", &SessionMetrics::avgTapsPerMinute),
    json::field(u"tasksStarted", &SessionMetrics::tasksStarted),
    json::field(u"tasksCompleted", &SessionMetrics::tasksCompleted), json::field(u"crashes", &SessionMetrics::crashes),
    json::field(u"errors", &SessionMetrics::errors), json::field(u"feedbackCount", &SessionMetrics::feedbackCount),
    json::field(u"avgFeedbackLength", &SessionMetrics::avgFeedbackLength));

} // namespace

SessionMetrics SessionMetrics::fromJson(const QJsonValue& value)
{
    return sessionMetricsFields.read(value);
}

QJsonObject SessionMetrics::toJson() const
{
    return sessionMetricsFields.write(*this);
}

} // namespace tavrin::quillon
