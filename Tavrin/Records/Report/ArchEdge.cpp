/*
 * Converts an edge to and from JSON through one shared table.
 */
#include "Tavrin/Records/Report/ArchEdge.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// The stored keys are single letters, so renaming the members does not change the file format.
constexpr auto archEdgeFields = json::fields<ArchEdge>(json::field(u"f", &ArchEdge::from),
                                                       json::field(u"t", &ArchEdge::to));

} // namespace

ArchEdge ArchEdge::fromJson(const QJsonValue& value)
{
    return archEdgeFields.read(value);
}

QJsonObject ArchEdge::toJson() const
{
    return archEdgeFields.write(*this);
}

} // namespace tavrin
