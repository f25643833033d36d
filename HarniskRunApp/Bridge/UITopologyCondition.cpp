/*
 * Converts one transition condition to and from JSON through a single field table used in both
 * directions.
 */
#include "HarniskRunApp/Bridge/UITopologyCondition.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// The key "operator" is a reserved word in C++ and cannot name a member, so the table maps it to
// conditionOperator.
constexpr auto uITopologyConditionFields = json::fields<UITopologyCondition>(
    json::field(u"key", &UITopologyCondition::key), json::field(u"operator", &UITopologyCondition::conditionOperator),
    json::field(u"value", &UITopologyCondition::value));

} // namespace

UITopologyCondition UITopologyCondition::fromJson(const QJsonValue& value)
{
    return uITopologyConditionFields.read(value);
}

QJsonObject UITopologyCondition::toJson() const
{
    return uITopologyConditionFields.write(*this);
}

} // namespace tavrin
