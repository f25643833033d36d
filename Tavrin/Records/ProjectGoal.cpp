/*
 * Reading and writing both go through one constant table of JSON keys and members, so a key
 * changed there changes in both directions at once.
 */
#include "Tavrin/Records/ProjectGoal.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto projectGoalFields = json::fields<ProjectGoal>(
    json::field(u"text", &ProjectGoal::text), json::field(u"due", &ProjectGoal::due),
    json::field(u"set_at", &ProjectGoal::setAt), json::field(u"reached_at", &ProjectGoal::reachedAt));

} // namespace

ProjectGoal ProjectGoal::fromJson(const QJsonValue& value)
{
    return projectGoalFields.read(value);
}

QJsonObject ProjectGoal::toJson() const
{
    return projectGoalFields.write(*this);
}

} // namespace tavrin
