#pragma once

// The answer of the invite-code sign-in. The refresh token and user type must be there but are
// never kept or used.

#include "QuillonKit/AnonymousTester.h"

namespace tavrin::quillon {

struct AnonymousAuthResponse {
    QString accessToken;
    QString refreshToken;
    QString userType;
    AnonymousTester tester;

    static AnonymousAuthResponse fromJson(const QJsonValue& value);
};

} // namespace tavrin::quillon
