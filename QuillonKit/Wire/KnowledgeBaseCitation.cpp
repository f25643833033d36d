/*
 * Decodes one cited passage, with no optional member; four of the five are strings, so two reads
 * swapped by mistake would still compile.
 */
#include "QuillonKit/Wire/KnowledgeBaseCitation.h"

#include "common/Json.h"

namespace tavrin::quillon {

KnowledgeBaseCitation KnowledgeBaseCitation::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("chunkId")), reader.required<QString>(QStringLiteral("content")),
            reader.required<double>(QStringLiteral("distance")), reader.required<QString>(QStringLiteral("fileName")),
            reader.required<QString>(QStringLiteral("fileId"))};
}

} // namespace tavrin::quillon
