#include "Tavrin/Records/ProjectGoal.h"

#include "common/Json.h"

namespace tavrin {

ProjectGoal ProjectGoal::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    ProjectGoal record;
    record.text = r.required<QString>(QStringLiteral("text"));
    record.due = r.required<QString>(QStringLiteral("due"));
    record.setAt = r.optional<QString>(QStringLiteral("set_at"));
    record.reachedAt = r.optional<QString>(QStringLiteral("reached_at"));
    return record;
}

QJsonObject ProjectGoal::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("text"), text)
        .set(QStringLiteral("due"), due)
        .set(QStringLiteral("set_at"), setAt)
        .set(QStringLiteral("reached_at"), reachedAt)
        .object();
}

} // namespace tavrin
