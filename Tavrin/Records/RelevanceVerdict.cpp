#include "Tavrin/Records/RelevanceVerdict.h"

#include "common/Json.h"

namespace tavrin {

RelevanceVerdict RelevanceVerdict::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    RelevanceVerdict record;
    record.status = r.required<Status>(QStringLiteral("status"));
    record.reason = r.required<QString>(QStringLiteral("reason"));
    record.source = r.required<Source>(QStringLiteral("source"));
    record.checkedAt = r.required<QString>(QStringLiteral("checkedAt"));
    return record;
}

QJsonObject RelevanceVerdict::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("status"), status)
        .set(QStringLiteral("reason"), reason)
        .set(QStringLiteral("source"), source)
        .set(QStringLiteral("checkedAt"), checkedAt)
        .object();
}

} // namespace tavrin
