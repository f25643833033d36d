/*
 * Converts the outcome of an exploration step to and from JSON; one table lists the step's own
 * members and the nested records, and both directions go through it.
 */
#include "HarniskRunApp/Bridge/UITopologyExploreStepResult.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// discovered_nodes and discovered_edges are counts; the nodes and edges themselves travel in the
// optional snapshot. That snapshot has a coverage member of its own, separate from the one beside
// it here.
constexpr auto uITopologyExploreStepResultFields = json::fields<UITopologyExploreStepResult>(
    json::field(u"success", &UITopologyExploreStepResult::success),
    json::field(u"message", &UITopologyExploreStepResult::message),
    json::field(u"actions_attempted", &UITopologyExploreStepResult::actionsAttempted),
    json::field(u"actions_executed", &UITopologyExploreStepResult::actionsExecuted),
    json::field(u"discovered_nodes", &UITopologyExploreStepResult::discoveredNodes),
    json::field(u"discovered_edges", &UITopologyExploreStepResult::discoveredEdges),
    json::field(u"coverage", &UITopologyExploreStepResult::coverage),
    json::field(u"actions", &UITopologyExploreStepResult::actions),
    json::field(u"snapshot", &UITopologyExploreStepResult::snapshot));

} // namespace

QJsonObject UITopologyExploreStepResult::toJson() const
{
    return uITopologyExploreStepResultFields.write(*this);
}

UITopologyExploreStepResult UITopologyExploreStepResult::fromJson(const QJsonValue& value)
{
    return uITopologyExploreStepResultFields.read(value);
}

} // namespace tavrin
