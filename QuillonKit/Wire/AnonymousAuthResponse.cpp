/*
 * Turns the sign-in answer into its record, reading all four members as required. The values fill
 * the struct by position, and the first three are all strings, so a swapped pair would still
 * compile.
 */
#include "QuillonKit/Wire/AnonymousAuthResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

AnonymousAuthResponse AnonymousAuthResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("accessToken")),
            reader.required<QString>(QStringLiteral("refreshToken")),
            reader.required<QString>(QStringLiteral("userType")),
            reader.required<AnonymousTester>(QStringLiteral("tester"))};
}

} // namespace tavrin::quillon
