/*
 * Decodes the sign-in answer: both tokens are required, while "user" is read tolerantly so that it
 * cannot fail a sign-in.
 */
#include "QuillonKit/Wire/LoginResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

LoginResponse LoginResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    LoginResponse response{reader.required<QString>(QStringLiteral("accessToken")),
                           reader.required<QString>(QStringLiteral("refreshToken")),
                           {}};
    // The map starts empty and stays so when the tolerant read gives nothing.
    if (const auto user = reader.tolerant<QJsonObject>(QStringLiteral("user")))
        for (auto it = user->begin(); it != user->end(); ++it)
            response.user.emplace(it.key(), AnyCodable::fromJson(it.value()));
    return response;
}

} // namespace tavrin::quillon
