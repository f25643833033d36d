/*
 * Writes a checklist run under snake_case keys, unlike the camelCase ones of the bug report and
 * attachment bodies.
 */
#include "QuillonKit/Wire/ChecklistRunBody.h"

#include "common/Json.h"

namespace tavrin::quillon {

QJsonObject ChecklistRunBody::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("project_id"), projectId)
        .set(QStringLiteral("step_results"), stepResults)
        .set(QStringLiteral("summary"), summary)
        .object();
}

} // namespace tavrin::quillon
