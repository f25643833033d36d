/*
 * Reads, writes and compares the state summary through one table that ties JSON keys to members.
 */
#include "HarniskRunApp/GraphSync/GraphSyncStateDigest.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

constexpr auto stateDigestFields = json::fields<GraphSyncStateDigest>(
    json::field(u"digest", &GraphSyncStateDigest::digest),
    json::field(u"objectCount", &GraphSyncStateDigest::objectCount),
    json::field(u"tableCounts", &GraphSyncStateDigest::tableCounts));

} // namespace

GraphSyncStateDigest GraphSyncStateDigest::fromJson(const QJsonValue& value)
{
    return stateDigestFields.read(value);
}

QJsonObject GraphSyncStateDigest::toJson() const
{
    return stateDigestFields.write(*this);
}

bool operator==(const GraphSyncStateDigest& left, const GraphSyncStateDigest& right)
{
    // Equality runs over the same table, so a member added to the struct counts here only once it
    // is listed there.
    return stateDigestFields.equal(left, right);
}

} // namespace tavrin::runapp
