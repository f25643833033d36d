/*
 * Decodes the device record; its three members are required strings, read in the order the struct
 * declares them.
 */
#include "QuillonKit/Wire/RegisterDeviceResponse.h"

#include "common/Json.h"

namespace tavrin::quillon {

RegisterDeviceResponse RegisterDeviceResponse::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("id")), reader.required<QString>(QStringLiteral("deviceToken")),
            reader.required<QString>(QStringLiteral("deviceType"))};
}

} // namespace tavrin::quillon
