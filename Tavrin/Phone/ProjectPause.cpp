/*
 * Turns a pause into a JSON object and back; both directions share four keys and carry the end
 * time as Unix seconds, so a key or unit changed in one must change in the other.
 */
#include "Tavrin/Phone/ProjectPause.h"

#include "common/Dates.h"
#include "common/Json.h"

#include <QJsonArray>

namespace tavrin {

ProjectPause ProjectPause::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    ProjectPause pause;
    pause.id = reader.required<QString>(QStringLiteral("id"));
    pause.until = dates::fromUnixSeconds(reader.required<double>(QStringLiteral("until")));
    // Appending one by one keeps the array's order.
    for (const QString& path : reader.required<std::vector<QString>>(QStringLiteral("paths")))
        pause.paths.append(path);
    pause.text = reader.required<QString>(QStringLiteral("text"));
    return pause;
}

QJsonObject ProjectPause::toJson() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("until"), dates::toUnixSeconds(until)},
            {QStringLiteral("paths"), QJsonArray::fromStringList(paths)},
            {QStringLiteral("text"), text}};
}

} // namespace tavrin
