/*
 * Reads a checklist task, insisting on the id alone because the checklist model matches tasks by
 * it.
 */
#include "QuillonKit/Checklists/ChecklistTask.h"

#include "common/Json.h"

namespace tavrin::quillon {

ChecklistTask ChecklistTask::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    ChecklistTask task;
    task.id = reader.required<QString>(QStringLiteral("id"));
    task.title = reader.tolerant<QString>(QStringLiteral("title")).value_or(QString());
    task.description = reader.tolerant<QString>(QStringLiteral("description"));
    task.steps = reader.tolerant<std::vector<QString>>(QStringLiteral("steps")).value_or(std::vector<QString>{});
    // Without a run this stays nullopt, which the list rows show as not tested yet and the model
    // counts as open.
    task.mine = reader.tolerant<ChecklistRun>(QStringLiteral("mine"));
    task.ai = reader.tolerant<ChecklistRun>(QStringLiteral("ai"));
    return task;
}

} // namespace tavrin::quillon
