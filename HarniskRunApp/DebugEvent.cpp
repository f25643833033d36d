/*
 * Converts a debug event to and from a JSON object; both directions spell out the same two keys,
 * so they must change together.
 */
#include "HarniskRunApp/DebugEvent.h"

#include "common/Json.h"

namespace tavrin::runapp {

DebugEvent DebugEvent::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return DebugEvent{reader.required<QString>(QStringLiteral("event")),
                      reader.required<ErrorEntry>(QStringLiteral("entry"))};
}

QJsonObject DebugEvent::toJson() const
{
    return json::ObjectWriter().set(QStringLiteral("event"), event).set(QStringLiteral("entry"), entry).object();
}

} // namespace tavrin::runapp
