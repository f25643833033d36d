/*
 * Reads the service's answer to a report; only the id and status are required. Values fill the
 * struct by position, so the order of the reads must follow its declaration.
 */
#include "QuillonKit/Wire/BugReportResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

BugReportResponse BugReportResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>(QStringLiteral("id")),        reader.required<QString>(QStringLiteral("status")),
        reader.optional<QString>(QStringLiteral("createdAt")), reader.optional<QString>(QStringLiteral("submittedAt")),
        reader.optional<QString>(QStringLiteral("message")),   reader.optional<bool>(QStringLiteral("deduplicated"))};
}

} // namespace tavrin::quillon
