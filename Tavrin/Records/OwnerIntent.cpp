/*
 * Reads and writes the owner's intent as JSON through one field table, so that both directions
 * share the keys "text" and "updated_at".
 */
#include "Tavrin/Records/OwnerIntent.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto ownerIntentFields = json::fields<OwnerIntent>(json::field(u"text", &OwnerIntent::text),
                                                             json::field(u"updated_at", &OwnerIntent::updatedAt));

} // namespace

OwnerIntent OwnerIntent::fromJson(const QJsonValue& value)
{
    return ownerIntentFields.read(value);
}

QJsonObject OwnerIntent::toJson() const
{
    return ownerIntentFields.write(*this);
}

} // namespace tavrin
