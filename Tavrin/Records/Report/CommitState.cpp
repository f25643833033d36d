/*
 * Converts a commit state between JSON and struct, with a single key table serving both
 * directions.
 */
#include "Tavrin/Records/Report/CommitState.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

// Two keys differ from their members, "msg" and "wip"; renaming a member leaves the stored format
// alone, changing a key does not.
constexpr auto commitStateFields = json::fields<CommitState>(json::field(u"msg", &CommitState::message),
                                                             json::field(u"meta", &CommitState::meta),
                                                             json::field(u"wip", &CommitState::isWip));

} // namespace

CommitState CommitState::fromJson(const QJsonValue& value)
{
    return commitStateFields.read(value);
}

QJsonObject CommitState::toJson() const
{
    return commitStateFields.write(*this);
}

} // namespace tavrin
