#include "HarniskRunApp/Bridge/UITopologyExploreStepResult.h"

#include "common/Json.h"

namespace tavrin {

QJsonObject UITopologyExploreStepResult::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("success"), success)
        .set(QStringLiteral("message"), message)
        .set(QStringLiteral("actions_attempted"), actionsAttempted)
        .set(QStringLiteral("actions_executed"), actionsExecuted)
        .set(QStringLiteral("discovered_nodes"), discoveredNodes)
        .set(QStringLiteral("discovered_edges"), discoveredEdges)
        .set(QStringLiteral("coverage"), coverage)
        .set(QStringLiteral("actions"), actions)
        .set(QStringLiteral("snapshot"), snapshot)
        .object();
}

UITopologyExploreStepResult UITopologyExploreStepResult::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    UITopologyExploreStepResult result;
    result.success = reader.required<bool>(QStringLiteral("success"));
    result.message = reader.required<QString>(QStringLiteral("message"));
    result.actionsAttempted = reader.required<qint64>(QStringLiteral("actions_attempted"));
    result.actionsExecuted = reader.required<qint64>(QStringLiteral("actions_executed"));
    result.discoveredNodes = reader.required<qint64>(QStringLiteral("discovered_nodes"));
    result.discoveredEdges = reader.required<qint64>(QStringLiteral("discovered_edges"));
    result.coverage = reader.required<UITopologyCoverage>(QStringLiteral("coverage"));
    result.actions = reader.required<std::vector<UITopologyExploreActionResult>>(QStringLiteral("actions"));
    result.snapshot = reader.optional<UITopologySnapshot>(QStringLiteral("snapshot"));
    return result;
}

} // namespace tavrin
