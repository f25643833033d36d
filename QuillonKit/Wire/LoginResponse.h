#pragma once

// The answer of the e-mail sign-in; an unreadable or missing "user" is an empty map.

#include "QuillonKit/Wire/AnyCodable.h"

namespace tavrin::quillon {

struct LoginResponse {
    QString accessToken;
    QString refreshToken;
    AnyCodable::Object user;

    static LoginResponse fromJson(const QJsonValue& value);
};

} // namespace tavrin::quillon
