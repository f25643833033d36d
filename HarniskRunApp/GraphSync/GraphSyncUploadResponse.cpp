#include "HarniskRunApp/GraphSync/GraphSyncUploadResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

using R = GraphSyncUploadResponse;
// The positions are read by the rule below, not by the table.
constexpr auto uploadResponseFields = json::fields<R>(
    json::field(u"tenantId", &R::tenantId), json::field(u"projectId", &R::projectId),
    json::field(u"instanceId", &R::instanceId), json::field(u"baseVersion", &R::baseVersion),
    json::field(u"accepted", &R::accepted), json::field(u"skipped", &R::skipped),
    json::field(u"nextVersion", &R::nextVersion), json::field(u"replayed", &R::replayed));

} // namespace

GraphSyncUploadResponse GraphSyncUploadResponse::fromJson(const QJsonValue& value)
{
    GraphSyncUploadResponse response = uploadResponseFields.read(value);
    const json::ObjectReader reader(value);
    // A position key that is given but of the wrong type fails; it never falls to the next key.
    const std::optional<qint64> baseSeq = reader.optional<qint64>(QStringLiteral("baseSeq"));
    const std::optional<qint64> ackSeq = reader.optional<qint64>(QStringLiteral("ackSeq"));
    response.baseSeq = baseSeq.value_or(response.baseVersion.value_or(0));
    response.ackSeq = ackSeq.value_or(response.nextVersion.value_or(0));
    return response;
}

QJsonObject GraphSyncUploadResponse::toJson() const
{
    QJsonObject object = uploadResponseFields.write(*this);
    object.insert(QStringLiteral("baseSeq"), baseSeq);
    object.insert(QStringLiteral("ackSeq"), ackSeq);
    return object;
}

} // namespace tavrin::runapp
