/*
 * Reads a retest request from JSON. Id, title, status, creation time and project are required; the
 * rest may be absent and stays nullopt. Times are kept as the text received, without parsing.
 */
#include "QuillonKit/Checklists/RetestItem.h"

#include "common/Json.h"

namespace tavrin::quillon {

RetestItem RetestItem::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    RetestItem item;
    item.id = reader.required<QString>(QStringLiteral("id"));
    item.title = reader.required<QString>(QStringLiteral("title"));
    item.description = reader.optional<QString>(QStringLiteral("description"));
    item.expectedBehavior = reader.optional<QString>(QStringLiteral("expectedBehavior"));
    item.actualBehavior = reader.optional<QString>(QStringLiteral("actualBehavior"));
    item.fixedInVersion = reader.optional<QString>(QStringLiteral("fixedInVersion"));
    item.status = reader.required<QString>(QStringLiteral("status"));
    item.severity = reader.optional<QString>(QStringLiteral("severity"));
    item.type = reader.optional<QString>(QStringLiteral("type"));
    item.retestAssignedAt = reader.optional<QString>(QStringLiteral("retestAssignedAt"));
    item.createdAt = reader.required<QString>(QStringLiteral("createdAt"));
    item.projectId = reader.required<QString>(QStringLiteral("projectId"));
    item.screenshotPath = reader.optional<QString>(QStringLiteral("screenshotPath"));
    // Absent steps stay distinct from an empty list here, but RetestVerdicts::toSend() treats the
    // two alike and sends no verdicts for either.
    item.acceptanceSteps = reader.optional<std::vector<QString>>(QStringLiteral("acceptanceSteps"));
    return item;
}

} // namespace tavrin::quillon
