#include "Tavrin/Records/Report/OpenThread.h"

#include "common/Json.h"

namespace tavrin {

OpenThread OpenThread::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    OpenThread record;
    record.icon = r.required<QString>(QStringLiteral("icon"));
    record.color = r.required<QString>(QStringLiteral("c"));
    record.title = r.required<QString>(QStringLiteral("t"));
    record.subtitle = r.required<QString>(QStringLiteral("s"));
    return record;
}

QJsonObject OpenThread::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("icon"), icon)
        .set(QStringLiteral("c"), color)
        .set(QStringLiteral("t"), title)
        .set(QStringLiteral("s"), subtitle)
        .object();
}

} // namespace tavrin
