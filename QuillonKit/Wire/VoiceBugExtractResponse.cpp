/*
 * Decodes the extracted bug fields; the first six are required, the classification and the
 * language may be absent. QuickDraftResponse::draftFields() fills the same struct by position, so
 * a change of member order must reach both places.
 */
#include "QuillonKit/Wire/VoiceBugExtractResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

VoiceBugExtractResponse VoiceBugExtractResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("transcript")),
            reader.required<QString>(QStringLiteral("title")),
            reader.required<QString>(QStringLiteral("description")),
            reader.required<QString>(QStringLiteral("expectedBehavior")),
            reader.required<QString>(QStringLiteral("actualBehavior")),
            reader.required<QString>(QStringLiteral("frequency")),
            reader.optional<QString>(QStringLiteral("preClassification")),
            reader.optional<QString>(QStringLiteral("sourceLanguage"))};
}

} // namespace tavrin::quillon
