#include "Tavrin/Records/Report/StackItem.h"

#include "common/Json.h"

namespace tavrin {

StackItem StackItem::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    StackItem record;
    record.name = r.required<QString>(QStringLiteral("n"));
    record.percentage = r.required<QString>(QStringLiteral("p"));
    return record;
}

QJsonObject StackItem::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("n"), name).set(QStringLiteral("p"), percentage).object();
}

} // namespace tavrin
