/*
 * Converts a cloud trace to and from JSON through a single field table.
 */
#include "Tavrin/Lifecycle/CloudTrace.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Reading and writing share this table, so a stored member left out of it would be lost on the
// next save and load.
constexpr auto cloudTraceFields = json::fields<CloudTrace>(
    json::field(u"provider", &CloudTrace::provider), json::field(u"detail", &CloudTrace::detail),
    json::field(u"ref", &CloudTrace::ref), json::field(u"action", &CloudTrace::action),
    json::field(u"link", &CloudTrace::link), json::field(u"command", &CloudTrace::command),
    json::field(u"docker", &CloudTrace::docker));

} // namespace

CloudTrace CloudTrace::fromJson(const QJsonValue& value)
{
    return cloudTraceFields.read(value);
}

QJsonObject CloudTrace::toJson() const
{
    return cloudTraceFields.write(*this);
}

} // namespace tavrin
