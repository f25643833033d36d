#include "HarniskRunApp/Bridge/DebugEvent.h"

#include "common/Json.h"

namespace tavrin {

QJsonObject DebugEvent::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("event"), event).set(QStringLiteral("entry"), entry).object();
}

DebugEvent DebugEvent::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("event")), reader.required<QJsonObject>(QStringLiteral("entry"))};
}

} // namespace tavrin
