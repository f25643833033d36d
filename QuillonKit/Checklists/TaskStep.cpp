/*
 * Reads one preset step by position, so the four values must keep the member order of TaskStep;
 * description and estimated minutes may be absent.
 */
#include "QuillonKit/Checklists/TaskStep.h"

#include "common/Json.h"

namespace tavrin::quillon {

TaskStep TaskStep::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<qint64>(QStringLiteral("order")), reader.required<QString>(QStringLiteral("title")),
            reader.optional<QString>(QStringLiteral("description")),
            reader.optional<qint64>(QStringLiteral("estimatedMinutes"))};
}

} // namespace tavrin::quillon
