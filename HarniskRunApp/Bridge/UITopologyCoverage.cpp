#include "HarniskRunApp/Bridge/UITopologyCoverage.h"

#include "common/Json.h"

namespace tavrin {

QJsonObject UITopologyCoverage::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("visited_nodes"), visitedNodes)
        .set(QStringLiteral("visited_edges"), visitedEdges)
        .set(QStringLiteral("critical_edges_total"), criticalEdgesTotal)
        .set(QStringLiteral("critical_edges_validated"), criticalEdgesValidated)
        .object();
}

UITopologyCoverage UITopologyCoverage::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<qint64>(QStringLiteral("visited_nodes")),
            reader.required<qint64>(QStringLiteral("visited_edges")),
            reader.required<qint64>(QStringLiteral("critical_edges_total")),
            reader.required<qint64>(QStringLiteral("critical_edges_validated"))};
}

} // namespace tavrin
