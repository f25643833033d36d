/*
 * Maps a project to and from JSON and compares two projects, with one table serving all three.
 */
#include "HarniskRunApp/GraphSync/GraphSyncProject.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// Keys are wire names and stay put when a member is renamed. A new member needs an entry here;
// without it the value is neither read nor written, and two projects differing in it alone compare
// equal.
constexpr auto projectFields = json::fields<GraphSyncProject>(
    json::field(u"id", &GraphSyncProject::id), json::field(u"name", &GraphSyncProject::name),
    json::field(u"createdAt", &GraphSyncProject::createdAt), json::field(u"updatedAt", &GraphSyncProject::updatedAt),
    json::field(u"instanceCount", &GraphSyncProject::instanceCount),
    json::field(u"changeCount", &GraphSyncProject::changeCount),
    json::field(u"latestSeq", &GraphSyncProject::latestSeq),
    json::field(u"objectCount", &GraphSyncProject::objectCount));

} // namespace

GraphSyncProject GraphSyncProject::fromJson(const QJsonValue& value)
{
    return projectFields.read(value);
}

QJsonObject GraphSyncProject::toJson() const
{
    return projectFields.write(*this);
}

bool operator==(const GraphSyncProject& left, const GraphSyncProject& right)
{
    return projectFields.equal(left, right);
}

} // namespace tavrin::runapp
