/*
 * Converts a transition's trigger to and from JSON through one constexpr table that both
 * directions share, so a key changed there changes for reading and writing together.
 */
#include "HarniskRunApp/Bridge/UITopologyAction.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto uITopologyActionFields = json::fields<UITopologyAction>(
    json::field(u"type", &UITopologyAction::type), json::field(u"payload", &UITopologyAction::payload));

} // namespace

UITopologyAction UITopologyAction::fromJson(const QJsonValue& value)
{
    return uITopologyActionFields.read(value);
}

QJsonObject UITopologyAction::toJson() const
{
    return uITopologyActionFields.write(*this);
}

} // namespace tavrin
