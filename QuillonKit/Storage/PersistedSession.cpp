/*
 * Converts the session record to and from JSON. Only the session's id and project are required; a
 * record without the tester or either time still decodes, with those fields absent.
 */
#include "QuillonKit/Storage/PersistedSession.h"

#include "common/Json.h"

namespace tavrin::quillon {

PersistedSession PersistedSession::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The order must follow the struct's fields, because the last three share one type and a swap
    // would go unnoticed by the compiler.
    return {reader.required<QString>(QStringLiteral("id")), reader.required<QString>(QStringLiteral("projectId")),
            reader.optional<QString>(QStringLiteral("testerId")), reader.optional<QString>(QStringLiteral("startedAt")),
            reader.optional<QString>(QStringLiteral("lastActiveAt"))};
}

QJsonObject PersistedSession::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), id)
        .set(QStringLiteral("projectId"), projectId)
        .set(QStringLiteral("testerId"), testerId)
        .set(QStringLiteral("startedAt"), startedAt)
        .set(QStringLiteral("lastActiveAt"), lastActiveAt)
        .object();
}

} // namespace tavrin::quillon
