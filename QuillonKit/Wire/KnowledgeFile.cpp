/*
 * Decodes the summary and the text from the same flat object, "content" standing beside the
 * summary's members.
 */
#include "QuillonKit/Wire/KnowledgeFile.h"

#include "common/Json.h"

namespace tavrin::quillon {

KnowledgeFile KnowledgeFile::fromJson(const QJsonValue& value)
{
    return {KnowledgeFileSummary::fromJson(value),
            json::ObjectReader(value).required<QString>(QStringLiteral("content"))};
}

} // namespace tavrin::quillon
