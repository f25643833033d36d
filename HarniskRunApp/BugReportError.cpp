/*
 * Converts the error block of a bug report to and from JSON through one field table, so that
 * reading and writing use the same keys.
 */
#include "HarniskRunApp/BugReportError.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// Both dates name the ISO date codec explicitly, in line with capturedAt in the enclosing report.
// The keys are in camel case like those of the report's other blocks, so a new member should
// follow that form and be added here to reach the JSON.
constexpr auto bugReportErrorFields = json::fields<BugReportError>(
    json::field(u"hash", &BugReportError::hash), json::field(u"message", &BugReportError::message),
    json::field(u"type", &BugReportError::type), json::field(u"source", &BugReportError::source),
    json::field(u"stackTrace", &BugReportError::stackTrace), json::field(u"diagnostics", &BugReportError::diagnostics),
    json::field(u"count", &BugReportError::count),
    json::field(u"firstSeen", &BugReportError::firstSeen, json::codec::isoDate),
    json::field(u"lastSeen", &BugReportError::lastSeen, json::codec::isoDate),
    json::field(u"recoveredFromPreviousSession", &BugReportError::recoveredFromPreviousSession));

} // namespace

BugReportError BugReportError::fromJson(const QJsonValue& value)
{
    return bugReportErrorFields.read(value);
}

QJsonObject BugReportError::toJson() const
{
    return bugReportErrorFields.write(*this);
}

} // namespace tavrin::runapp
