/*
 * Decodes the session and the optional update notice, whose key is "sdk_update" in snake case.
 */
#include "QuillonKit/Wire/SessionEnvelope.h"

#include "common/Json.h"

namespace tavrin::quillon {

// Each member is required, so a notice without "command", for example, fails the decoding instead
// of arriving half filled.
SessionEnvelope::SDKUpdate SessionEnvelope::SDKUpdate::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("package")), reader.required<QString>(QStringLiteral("current")),
            reader.required<QString>(QStringLiteral("latest")), reader.required<QString>(QStringLiteral("command"))};
}

SessionEnvelope SessionEnvelope::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<TesterSession>(QStringLiteral("session")),
            reader.optional<SDKUpdate>(QStringLiteral("sdk_update"))};
}

} // namespace tavrin::quillon
