/*
 * Converts a step verdict from and to JSON. Both directions use the same three keys, so a renamed
 * key must change in both or a sent result no longer reads back.
 */
#include "QuillonKit/Checklists/ChecklistStepResult.h"

#include "common/Json.h"

namespace tavrin::quillon {

ChecklistStepResult ChecklistStepResult::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<qint64>(QStringLiteral("step")), reader.required<bool>(QStringLiteral("passed")),
            reader.optional<QString>(QStringLiteral("note"))};
}

QJsonObject ChecklistStepResult::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("step"), step)
        .set(QStringLiteral("passed"), passed)
        .set(QStringLiteral("note"), note)
        .object();
}

} // namespace tavrin::quillon
