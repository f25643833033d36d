#pragma once

// The service's answer to the profile request: every member optional (missing or null is
// absent), a member of another type makes the answer undecodable, unknown members are ignored.

#include "QuillonKit/Access/QVNPhoneStatus.h"

#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct PhoneProfileResponse {
    std::optional<QString> handle;
    std::optional<bool> phoneVerified;
    std::optional<bool> approved;

    // Throws json::DecodeError.
    static PhoneProfileResponse fromJson(const QJsonValue& value);

    // verified when both flags are true, awaitingApproval when only the phone is, else required.
    QVNPhoneStatus status() const;

    bool operator==(const PhoneProfileResponse&) const = default;
};

} // namespace tavrin::quillon
