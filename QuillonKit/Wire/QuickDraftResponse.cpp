/*
 * Decodes a draft in which nothing is required, then turns it into the bug fields that a voice
 * extraction also yields, so both kinds of report share one type.
 */
#include "QuillonKit/Wire/QuickDraftResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

QuickDraftResponse QuickDraftResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.optional<QString>(QStringLiteral("title")),
            reader.optional<QString>(QStringLiteral("description")),
            reader.optional<QString>(QStringLiteral("expectedBehavior")),
            reader.optional<QString>(QStringLiteral("actualBehavior")),
            reader.optional<QString>(QStringLiteral("frequency")),
            reader.optional<QString>(QStringLiteral("classification"))};
}

// Filled by position in the order of VoiceBugExtractResponse: the leading empty text is the
// transcript, which a quick draft does not have. For other actions than looksBroken the
// classification passes through and may stay absent.
VoiceBugExtractResponse QuickDraftResponse::draftFields(QVNQuickAction action,
                                                        const std::optional<QString>& givenLanguage) const
{
    return {QString(),
            title.value_or(QString()),
            description.value_or(QString()),
            expectedBehavior.value_or(QString()),
            actualBehavior.value_or(QString()),
            frequency.value_or(QStringLiteral("sometimes")),
            action == QVNQuickAction::looksBroken ? std::optional<QString>(QStringLiteral("uiIssue")) : classification,
            givenLanguage};
}

} // namespace tavrin::quillon
