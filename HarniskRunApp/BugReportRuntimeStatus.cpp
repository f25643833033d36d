#include "HarniskRunApp/BugReportRuntimeStatus.h"

#include "common/Json.h"

namespace tavrin::runapp {

BugReportRuntimeStatus BugReportRuntimeStatus::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    BugReportRuntimeStatus status;
    status.enabled = reader.required<bool>(QStringLiteral("enabled"));
    status.endpointConfigured = reader.required<bool>(QStringLiteral("endpointConfigured"));
    status.telegramConfigured = reader.required<bool>(QStringLiteral("telegramConfigured"));
    status.pendingCount = reader.required<qint64>(QStringLiteral("pendingCount"));
    status.recentCount = reader.required<qint64>(QStringLiteral("recentCount"));
    status.lastAttemptAt = reader.optionalIsoDate(QStringLiteral("lastAttemptAt"));
    status.lastSuccessAt = reader.optionalIsoDate(QStringLiteral("lastSuccessAt"));
    status.lastError = reader.optional<QString>(QStringLiteral("lastError"));
    return status;
}

QJsonObject BugReportRuntimeStatus::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("enabled"), enabled)
        .set(QStringLiteral("endpointConfigured"), endpointConfigured)
        .set(QStringLiteral("telegramConfigured"), telegramConfigured)
        .set(QStringLiteral("pendingCount"), pendingCount)
        .set(QStringLiteral("recentCount"), recentCount)
        .setIsoDate(QStringLiteral("lastAttemptAt"), lastAttemptAt)
        .setIsoDate(QStringLiteral("lastSuccessAt"), lastSuccessAt)
        .set(QStringLiteral("lastError"), lastError)
        .object();
}

} // namespace tavrin::runapp
