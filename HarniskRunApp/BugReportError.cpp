#include "HarniskRunApp/BugReportError.h"

#include "common/Json.h"

namespace tavrin::runapp {

BugReportError BugReportError::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    BugReportError error;
    error.hash = reader.required<QString>(QStringLiteral("hash"));
    error.message = reader.required<QString>(QStringLiteral("message"));
    error.type = reader.required<QString>(QStringLiteral("type"));
    error.source = reader.required<ErrorSource>(QStringLiteral("source"));
    error.stackTrace = reader.required<QString>(QStringLiteral("stackTrace"));
    error.diagnostics = reader.optional<QString>(QStringLiteral("diagnostics"));
    error.count = reader.required<qint64>(QStringLiteral("count"));
    error.firstSeen = reader.requiredIsoDate(QStringLiteral("firstSeen"));
    error.lastSeen = reader.requiredIsoDate(QStringLiteral("lastSeen"));
    error.recoveredFromPreviousSession = reader.required<bool>(QStringLiteral("recoveredFromPreviousSession"));
    return error;
}

QJsonObject BugReportError::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("hash"), hash)
        .set(QStringLiteral("message"), message)
        .set(QStringLiteral("type"), type)
        .set(QStringLiteral("source"), source)
        .set(QStringLiteral("stackTrace"), stackTrace)
        .set(QStringLiteral("diagnostics"), diagnostics)
        .set(QStringLiteral("count"), count)
        .setIsoDate(QStringLiteral("firstSeen"), firstSeen)
        .setIsoDate(QStringLiteral("lastSeen"), lastSeen)
        .set(QStringLiteral("recoveredFromPreviousSession"), recoveredFromPreviousSession)
        .object();
}

} // namespace tavrin::runapp
