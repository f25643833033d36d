/*
 * Writes a session event as JSON, copying the string map into a nested object; with no event data
 * that object is empty rather than null.
 */
#include "QuillonKit/Reports/SessionEventEntry.h"

#include "common/Json.h"

namespace tavrin::quillon {

QJsonObject SessionEventEntry::toJson() const
{
    QJsonObject data;
    for (auto it = eventData.cbegin(); it != eventData.cend(); ++it)
        data.insert(it.key(), it.value());
    return json::ObjectWriter()
        .set(QStringLiteral("event_type"), eventType)
        .set(QStringLiteral("event_data"), data)
        .set(QStringLiteral("screen_route"), screenRoute)
        .set(QStringLiteral("timestamp"), timestamp)
        .object();
}

} // namespace tavrin::quillon
