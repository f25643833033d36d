#include "HarniskRunApp/GraphSync/GraphSyncUploadResponse.h"

#include "common/JsonFields.h"

namespace tavrin::runapp {

namespace {

using Upload = GraphSyncUploadResponse;
// The positions are read by the rule below, not by the table.
constexpr auto uploadResponseFields = json::fields<Upload>(
    json::field(u"tenantId", &Upload::tenantId), json::field(u"projectId", &Upload::projectId),
    json::field(u"instanceId", &Upload::instanceId), json::field(u"baseVersion", &Upload::baseVersion),
    json::field(u"accepted", &Upload::accepted), json::field(u"skipped", &Upload::skipped),
    json::field(u"nextVersion", &Upload::nextVersion), json::field(u"replayed", &Upload::replayed));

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
