/*
 * Decodes the answer to a posted summary; "id" and "status" are required, "message" may be absent.
 */
#include "QuillonKit/Wire/SubmissionResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

SubmissionResponse SubmissionResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("id")), reader.required<QString>(QStringLiteral("status")),
            reader.optional<QString>(QStringLiteral("message"))};
}

} // namespace tavrin::quillon
