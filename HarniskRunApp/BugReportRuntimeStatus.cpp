/*
 * Maps the service's status to and from JSON through a single field table, which both directions
 * share.
 */
#include "HarniskRunApp/BugReportRuntimeStatus.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// A member left out here would be lost in both directions without a compile error. The two times
// go through the ISO date codec, so they need it named explicitly, while the other fields use the
// default conversion.
constexpr auto bugReportRuntimeStatusFields = json::fields<BugReportRuntimeStatus>(
    json::field(u"enabled", &BugReportRuntimeStatus::enabled),
    json::field(u"endpointConfigured", &BugReportRuntimeStatus::endpointConfigured),
    json::field(u"telegramConfigured", &BugReportRuntimeStatus::telegramConfigured),
    json::field(u"pendingCount", &BugReportRuntimeStatus::pendingCount),
    json::field(u"recentCount", &BugReportRuntimeStatus::recentCount),
    json::field(u"lastAttemptAt", &BugReportRuntimeStatus::lastAttemptAt, json::codec::isoDate),
    json::field(u"lastSuccessAt", &BugReportRuntimeStatus::lastSuccessAt, json::codec::isoDate),
    json::field(u"lastError", &BugReportRuntimeStatus::lastError));

} // namespace

BugReportRuntimeStatus BugReportRuntimeStatus::fromJson(const QJsonValue& value)
{
    return bugReportRuntimeStatusFields.read(value);
}

QJsonObject BugReportRuntimeStatus::toJson() const
{
    return bugReportRuntimeStatusFields.write(*this);
}

} // namespace tavrin::runapp
