/*
 * Reading and writing share one constant table of keys and members, which keeps the two directions
 * matched.
 */
#include "Tavrin/Records/RelevanceVerdict.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// The key checkedAt is stored in camel case, unlike set_at in ProjectGoal.
constexpr auto relevanceVerdictFields = json::fields<RelevanceVerdict>(
    json::field(u"status", &RelevanceVerdict::status), json::field(u"reason", &RelevanceVerdict::reason),
    json::field(u"source", &RelevanceVerdict::source), json::field(u"checkedAt", &RelevanceVerdict::checkedAt));

} // namespace

RelevanceVerdict RelevanceVerdict::fromJson(const QJsonValue& value)
{
    return relevanceVerdictFields.read(value);
}

QJsonObject RelevanceVerdict::toJson() const
{
    return relevanceVerdictFields.write(*this);
}

} // namespace tavrin
