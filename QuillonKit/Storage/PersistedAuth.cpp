/*
 * Converts the signed-in identity to and from a JSON object. Both directions must use the same
 * names, or a saved record no longer decodes.
 */
#include "QuillonKit/Storage/PersistedAuth.h"

#include "common/Json.h"

namespace tavrin::quillon {

PersistedAuth PersistedAuth::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The values fill the struct by position. All four are texts, so a swapped pair would still
    // compile and mix up the identity.
    return {
        reader.required<QString>(QStringLiteral("accessToken")), reader.required<QString>(QStringLiteral("testerId")),
        reader.required<QString>(QStringLiteral("testerCode")), reader.required<QString>(QStringLiteral("projectId"))};
}

QJsonObject PersistedAuth::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("accessToken"), accessToken)
        .set(QStringLiteral("testerId"), testerId)
        .set(QStringLiteral("testerCode"), testerCode)
        .set(QStringLiteral("projectId"), projectId)
        .object();
}

} // namespace tavrin::quillon
