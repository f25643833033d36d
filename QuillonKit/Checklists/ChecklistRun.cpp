/*
 * Reads a run field by field through tolerant lookups, so one bad field does not cost the others.
 */
#include "QuillonKit/Checklists/ChecklistRun.h"

#include "common/Json.h"

namespace tavrin::quillon {

ChecklistRun ChecklistRun::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    ChecklistRun run;
    // The same fallback word is the member's default in the struct; change both together.
    run.status = reader.tolerant<QString>(QStringLiteral("status")).value_or(QStringLiteral("incomplete"));
    run.steps = reader.tolerant<std::vector<ChecklistStepResult>>(QStringLiteral("steps"))
                    .value_or(std::vector<ChecklistStepResult>{});
    run.summary = reader.tolerant<QString>(QStringLiteral("summary"));
    run.at = reader.tolerant<QString>(QStringLiteral("at"));
    return run;
}

} // namespace tavrin::quillon
