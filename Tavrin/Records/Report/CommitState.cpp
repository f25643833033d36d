#include "Tavrin/Records/Report/CommitState.h"

#include "common/Json.h"

namespace tavrin {

CommitState CommitState::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    CommitState record;
    record.message = r.required<QString>(QStringLiteral("msg"));
    record.meta = r.required<QString>(QStringLiteral("meta"));
    record.isWip = r.required<bool>(QStringLiteral("wip"));
    return record;
}

QJsonObject CommitState::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("msg"), message)
        .set(QStringLiteral("meta"), meta)
        .set(QStringLiteral("wip"), isWip)
        .object();
}

} // namespace tavrin
