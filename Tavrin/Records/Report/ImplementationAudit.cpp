/*
 * Converts an implementation audit to and from JSON through one shared key table; befunde is
 * optional, unlike dimensions, so absent findings stay distinct from an empty list.
 */
#include "Tavrin/Records/Report/ImplementationAudit.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto implementationAuditFields = json::fields<ImplementationAudit>(
    json::field(u"dimensions", &ImplementationAudit::dimensions),
    json::field(u"befunde", &ImplementationAudit::befunde));

} // namespace

ImplementationAudit ImplementationAudit::fromJson(const QJsonValue& value)
{
    return implementationAuditFields.read(value);
}

QJsonObject ImplementationAudit::toJson() const
{
    return implementationAuditFields.write(*this);
}

} // namespace tavrin
