#include "HarniskRunApp/GraphSync/GraphSyncPullResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

using R = GraphSyncPullResponse;
// The positions are read by the rule below, not by the table.
constexpr auto pullResponseFields = json::fields<R>(
    json::field(u"tenantId", &R::tenantId), json::field(u"projectId", &R::projectId),
    json::field(u"instanceId", &R::instanceId), json::field(u"sinceVersion", &R::sinceVersion),
    json::field(u"nextVersion", &R::nextVersion), json::field(u"count", &R::count),
    json::field(u"changes", &R::changes));

} // namespace

GraphSyncPullResponse GraphSyncPullResponse::fromJson(const QJsonValue& value)
{
    GraphSyncPullResponse response = pullResponseFields.read(value);
    const json::ObjectReader reader(value);
    // A position key that is given but of the wrong type fails; it never falls to the next key.
    const std::optional<qint64> since = reader.optional<qint64>(QStringLiteral("since"));
    const std::optional<qint64> toSeq = reader.optional<qint64>(QStringLiteral("toSeq"));
    response.since = since.value_or(response.sinceVersion.value_or(0));
    response.toSeq = toSeq.value_or(response.nextVersion.value_or(response.since));
    return response;
}

QJsonObject GraphSyncPullResponse::toJson() const
{
    QJsonObject object = pullResponseFields.write(*this);
    object.insert(QStringLiteral("since"), since);
    object.insert(QStringLiteral("toSeq"), toSeq);
    return object;
}

} // namespace tavrin::runapp
