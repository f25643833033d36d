/*
 * Decodes a plan and its steps from JSON, key by key, into plain structs.
 */
#include "Tavrin/Missions/PlanRaw.h"

#include "common/Json.h"

namespace tavrin::MissionPlanner {

PlanRaw::Step PlanRaw::Step::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The values fill the struct by position, so their order must follow the field declarations;
    // swapping two strings would still compile.
    return {reader.required<QString>(QStringLiteral("title")), reader.required<QString>(QStringLiteral("instruction")),
            reader.required<QString>(QStringLiteral("done_when")), reader.optional<QString>(QStringLiteral("gate")),
            reader.optional<QString>(QStringLiteral("verify"))};
}

PlanRaw PlanRaw::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // The steps key is required, whereas a plan may omit its dimension.
    return {reader.required<QString>(QStringLiteral("goal")), reader.optional<QString>(QStringLiteral("dimension_key")),
            reader.required<std::vector<Step>>(QStringLiteral("steps"))};
}

} // namespace tavrin::MissionPlanner
