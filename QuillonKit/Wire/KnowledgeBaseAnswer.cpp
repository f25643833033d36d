/*
 * Decodes the answer by member position, so the reads must stay in the order the struct declares
 * them; only "model" may be missing.
 */
#include "QuillonKit/Wire/KnowledgeBaseAnswer.h"

#include "common/Json.h"

namespace tavrin::quillon {

KnowledgeBaseAnswer KnowledgeBaseAnswer::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("answer")),
            reader.required<std::vector<KnowledgeBaseCitation>>(QStringLiteral("citations")),
            reader.required<QString>(QStringLiteral("projectId")), reader.optional<QString>(QStringLiteral("model"))};
}

} // namespace tavrin::quillon
