/*
 * Converts pushed events to and from JSON through one table of two keys, so both directions use
 * the same names; the entry stays a JSON object and is not interpreted here.
 */
#include "HarniskRunApp/Bridge/DebugEvent.h"

#include "common/JsonFields.h"

namespace tavrin {

namespace {

constexpr auto debugEventFields = json::fields<DebugEvent>(json::field(u"event", &DebugEvent::event),
                                                           json::field(u"entry", &DebugEvent::entry));

} // namespace

DebugEvent DebugEvent::fromJson(const QJsonValue& value)
{
    return debugEventFields.read(value);
}

QJsonObject DebugEvent::toJson() const
{
    return debugEventFields.write(*this);
}

} // namespace tavrin
