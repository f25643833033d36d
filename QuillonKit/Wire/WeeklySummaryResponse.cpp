/*
 * Reads one submission from a JSON value through a single reader: ten texts as required, the rest
 * as optional values.
 */
#include "QuillonKit/Wire/WeeklySummaryResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

WeeklySummaryResponse WeeklySummaryResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    auto text = [&reader](const char* key) { return reader.required<QString>(QString::fromLatin1(key)); };
    // The values fill the struct by position, so this list must follow the declaration order of
    // the members; two swapped texts would still compile.
    return {text("id"),
            text("projectId"),
            text("testerId"),
            text("deviceId"),
            text("periodStart"),
            text("periodEnd"),
            text("integrityHash"),
            text("status"),
            text("createdAt"),
            text("updatedAt"),
            reader.optional<QString>(QStringLiteral("rejectionReason")),
            reader.optional<double>(QStringLiteral("estimatedPayout")),
            reader.optional<double>(QStringLiteral("actualPayout")),
            reader.optional<QString>(QStringLiteral("submittedAt")),
            reader.optional<QString>(QStringLiteral("validatedAt"))};
}

} // namespace tavrin::quillon
