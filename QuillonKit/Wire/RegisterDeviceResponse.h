#pragma once

// The service's record of a registered device token.

#include <QJsonValue>
#include <QString>

namespace tavrin::quillon {

struct RegisterDeviceResponse {
    QString id;
    QString deviceToken;
    QString deviceType;

    static RegisterDeviceResponse fromJson(const QJsonValue& value);
    bool operator==(const RegisterDeviceResponse&) const = default;
};

} // namespace tavrin::quillon
