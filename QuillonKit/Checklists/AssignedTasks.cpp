/*
 * Reads the assignment list with its two counts, which are taken from the JSON as given and not
 * recounted from the tasks.
 */
#include "QuillonKit/Checklists/AssignedTasks.h"

#include "common/Json.h"

namespace tavrin::quillon {

AssignedTasks AssignedTasks::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {reader.required<std::vector<AssignedTask>>(QStringLiteral("tasks")),
            reader.required<qint64>(QStringLiteral("total")), reader.required<qint64>(QStringLiteral("completed"))};
}

} // namespace tavrin::quillon
