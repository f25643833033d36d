/*
 * Decodes the profile answer and reduces its two optional flags to one phone status.
 */
#include "QuillonKit/Wire/PhoneProfileResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

PhoneProfileResponse PhoneProfileResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.optional<QString>(QStringLiteral("handle")), reader.optional<bool>(QStringLiteral("phoneVerified")),
            reader.optional<bool>(QStringLiteral("approved"))};
}

QVNPhoneStatus PhoneProfileResponse::status() const
{
    // An absent flag is not equal to true, so it counts as false: approved without phoneVerified
    // still gives required.
    if (phoneVerified != true)
        return QVNPhoneStatus::required;
    return approved == true ? QVNPhoneStatus::verified : QVNPhoneStatus::awaitingApproval;
}

} // namespace tavrin::quillon
