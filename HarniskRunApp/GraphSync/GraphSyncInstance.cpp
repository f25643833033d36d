/*
 * Maps an instance to and from JSON and compares two instances, all three through one table of
 * keys and members.
 */
#include "HarniskRunApp/GraphSync/GraphSyncInstance.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

// The key texts are the wire names, so renaming a member leaves the JSON as it is. A member added
// to the struct needs an entry here, or reading, writing and equality all pass it by.
constexpr auto instanceFields = json::fields<GraphSyncInstance>(
    json::field(u"id", &GraphSyncInstance::id), json::field(u"projectId", &GraphSyncInstance::projectId),
    json::field(u"name", &GraphSyncInstance::name), json::field(u"platform", &GraphSyncInstance::platform),
    json::field(u"createdAt", &GraphSyncInstance::createdAt), json::field(u"updatedAt", &GraphSyncInstance::updatedAt),
    json::field(u"lastSeenAt", &GraphSyncInstance::lastSeenAt), json::field(u"ackSeq", &GraphSyncInstance::ackSeq),
    json::field(u"backlog", &GraphSyncInstance::backlog));

} // namespace

GraphSyncInstance GraphSyncInstance::fromJson(const QJsonValue& value)
{
    return instanceFields.read(value);
}

QJsonObject GraphSyncInstance::toJson() const
{
    return instanceFields.write(*this);
}

bool operator==(const GraphSyncInstance& left, const GraphSyncInstance& right)
{
    return instanceFields.equal(left, right);
}

} // namespace tavrin::runapp
