/*
 * Converts a queue item to and from the JSON kept in the queue file, and decides whether another
 * report concerns the same error.
 */
#include "HarniskRunApp/BugReportQueueItem.h"

#include "common/Json.h"

namespace tavrin::runapp {

BugReportQueueItem BugReportQueueItem::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // Of the four keys only "lastError" may be missing.
    return BugReportQueueItem{
        reader.required<BugReport>(QStringLiteral("report")), reader.required<int>(QStringLiteral("attempts")),
        reader.requiredIsoDate(QStringLiteral("nextAttemptAt")), reader.optional<QString>(QStringLiteral("lastError"))};
}

QJsonObject BugReportQueueItem::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("report"), report)
        .set(QStringLiteral("attempts"), attempts)
        .setIsoDate(QStringLiteral("nextAttemptAt"), nextAttemptAt)
        .set(QStringLiteral("lastError"), lastError)
        .object();
}

bool BugReportQueueItem::standsFor(const BugReport& other) const
{
    // Report ids cannot serve here: the factory draws a new one for each report, so repeats would
    // pile up.
    return report.app.bundleIdentifier == other.app.bundleIdentifier && report.error.hash == other.error.hash;
}

} // namespace tavrin::runapp
