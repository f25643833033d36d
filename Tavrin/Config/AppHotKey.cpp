#include "Tavrin/Config/AppHotKey.h"

#include "common/Json.h"

namespace tavrin {

AppHotKey AppHotKey::fromJson(const QJsonValue& value)
{
    const json::ObjectReader r(value);
    return {r.required<quint32>(QStringLiteral("keyCode")), r.required<quint32>(QStringLiteral("modifiers")),
            r.required<QString>(QStringLiteral("label"))};
}

QJsonObject AppHotKey::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("keyCode"), keyCode)
        .set(QStringLiteral("modifiers"), modifiers)
        .set(QStringLiteral("label"), label)
        .object();
}

} // namespace tavrin
