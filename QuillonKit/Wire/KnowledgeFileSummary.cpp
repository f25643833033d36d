/*
 * Decodes one listed file by member position; only "description" may be missing. Both times stay
 * the service's own text and are not parsed into dates here.
 */
#include "QuillonKit/Wire/KnowledgeFileSummary.h"

#include "common/Json.h"

namespace tavrin::quillon {

KnowledgeFileSummary KnowledgeFileSummary::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {
        reader.required<QString>(QStringLiteral("id")),        reader.required<QString>(QStringLiteral("fileName")),
        reader.required<qint64>(QStringLiteral("byteLength")), reader.optional<QString>(QStringLiteral("description")),
        reader.required<QString>(QStringLiteral("createdAt")), reader.required<QString>(QStringLiteral("updatedAt"))};
}

} // namespace tavrin::quillon
