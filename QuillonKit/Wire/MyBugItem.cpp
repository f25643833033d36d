/*
 * Decodes one list entry by member position: the first four members are required, the other five
 * may be absent. All nine are strings, so a read out of the struct's order would compile and fill
 * the wrong member.
 */
#include "QuillonKit/Wire/MyBugItem.h"

#include "common/Json.h"

namespace tavrin::quillon {

MyBugItem MyBugItem::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("id")),
            reader.required<QString>(QStringLiteral("title")),
            reader.required<QString>(QStringLiteral("status")),
            reader.required<QString>(QStringLiteral("createdAt")),
            reader.optional<QString>(QStringLiteral("severity")),
            reader.optional<QString>(QStringLiteral("type")),
            reader.optional<QString>(QStringLiteral("description")),
            reader.optional<QString>(QStringLiteral("currentScreen")),
            reader.optional<QString>(QStringLiteral("submittedAt"))};
}

} // namespace tavrin::quillon
