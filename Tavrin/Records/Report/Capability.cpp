/*
 * Reads and writes a capability through one table that pairs each JSON key with its member; a new
 * member needs an entry there, or it is compared by operator== but neither read nor written.
 */
#include "Tavrin/Records/Report/Capability.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto capabilityFields = json::fields<Capability>(json::field(u"name", &Capability::name),
                                                           json::field(u"detail", &Capability::detail),
                                                           json::field(u"tags", &Capability::tags));

} // namespace

Capability Capability::fromJson(const QJsonValue& value)
{
    return capabilityFields.read(value);
}

QJsonObject Capability::toJson() const
{
    return capabilityFields.write(*this);
}

} // namespace tavrin
