/*
 * Converts the exploration counters to and from JSON through one table shared by reading and
 * writing.
 */
#include "HarniskRunApp/Bridge/UITopologyCoverage.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Both the snapshot and the exploration step result hold this record as their coverage member, so
// a key changed here reaches their JSON too.
constexpr auto uITopologyCoverageFields = json::fields<UITopologyCoverage>(
    json::field(u"visited_nodes", &UITopologyCoverage::visitedNodes),
    json::field(u"visited_edges", &UITopologyCoverage::visitedEdges),
    json::field(u"critical_edges_total", &UITopologyCoverage::criticalEdgesTotal),
    json::field(u"critical_edges_validated", &UITopologyCoverage::criticalEdgesValidated));

} // namespace

UITopologyCoverage UITopologyCoverage::fromJson(const QJsonValue& value)
{
    return uITopologyCoverageFields.read(value);
}

QJsonObject UITopologyCoverage::toJson() const
{
    return uITopologyCoverageFields.write(*this);
}

} // namespace tavrin
