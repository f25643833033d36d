/*
 * Reads and writes a saved reset through one constant field table, so both directions share the
 * same keys.
 */
#include "Tavrin/Config/SavedReset.h"

#include "common/JsonFields.h"
#include "common/Uuid.h"

namespace tavrin {

namespace {

// The two dates need the codec to be stored as seconds; "usedAt" may be missing because its member
// is optional.
constexpr auto savedResetFields = json::fields<SavedReset>(
    json::field(u"id", &SavedReset::id), json::field(u"tool", &SavedReset::tool),
    json::field(u"expiresAt", &SavedReset::expiresAt, json::codec::referenceDate),
    json::field(u"usedAt", &SavedReset::usedAt, json::codec::referenceDate));

} // namespace

SavedReset SavedReset::fromJson(const QJsonValue& value)
{
    return savedResetFields.read(value);
}

QJsonObject SavedReset::toJson() const
{
    return savedResetFields.write(*this);
}

} // namespace tavrin
