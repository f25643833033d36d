/*
 * Converts an exploration request to and from JSON through one field table shared by both
 * directions.
 */
#include "HarniskRunApp/Bridge/UITopologyExploreRequest.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// max_actions is optional because an absent limit is not the same as a limit of 0; code that reads
// the request must test for presence before using the number.
constexpr auto uITopologyExploreRequestFields = json::fields<UITopologyExploreRequest>(
    json::field(u"max_actions", &UITopologyExploreRequest::maxActions),
    json::field(u"allow_actions", &UITopologyExploreRequest::allowActions),
    json::field(u"deny_actions", &UITopologyExploreRequest::denyActions),
    json::field(u"target_routes", &UITopologyExploreRequest::targetRoutes));

} // namespace

UITopologyExploreRequest UITopologyExploreRequest::fromJson(const QJsonValue& value)
{
    return uITopologyExploreRequestFields.read(value);
}

QJsonObject UITopologyExploreRequest::toJson() const
{
    return uITopologyExploreRequestFields.write(*this);
}

} // namespace tavrin
