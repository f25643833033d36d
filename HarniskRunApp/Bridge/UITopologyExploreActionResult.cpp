/*
 * Converts the record of one tried action to and from JSON, with a single table deciding the keys
 * for both directions.
 */
#include "HarniskRunApp/Bridge/UITopologyExploreActionResult.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// The route is optional, so an action without one differs from an action with an empty route text.
// latency_ms holds a whole number, as its member is a qint64.
constexpr auto uITopologyExploreActionResultFields = json::fields<UITopologyExploreActionResult>(
    json::field(u"action_id", &UITopologyExploreActionResult::actionID),
    json::field(u"action_type", &UITopologyExploreActionResult::actionType),
    json::field(u"route", &UITopologyExploreActionResult::route),
    json::field(u"success", &UITopologyExploreActionResult::success),
    json::field(u"message", &UITopologyExploreActionResult::message),
    json::field(u"latency_ms", &UITopologyExploreActionResult::latencyMS));

} // namespace

UITopologyExploreActionResult UITopologyExploreActionResult::fromJson(const QJsonValue& value)
{
    return uITopologyExploreActionResultFields.read(value);
}

QJsonObject UITopologyExploreActionResult::toJson() const
{
    return uITopologyExploreActionResultFields.write(*this);
}

} // namespace tavrin
