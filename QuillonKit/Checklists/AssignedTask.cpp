/*
 * Reads one assignment from JSON, all four fields as required. They are strings filled by
 * position, so their order must match the struct's.
 */
#include "QuillonKit/Checklists/AssignedTask.h"

#include "common/Json.h"

namespace tavrin::quillon {

AssignedTask AssignedTask::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<QString>(QStringLiteral("assignmentId")),
            reader.required<QString>(QStringLiteral("taskPresetId")),
            reader.required<QString>(QStringLiteral("status")), reader.required<QString>(QStringLiteral("name"))};
}

} // namespace tavrin::quillon
