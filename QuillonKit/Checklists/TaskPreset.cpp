/*
 * Reads a task preset with its nested steps from JSON. Unlike the lenient ChecklistTask, it reads
 * title, description and steps as required, and only the release, tester target, payout rule and
 * time window as optional.
 */
#include "QuillonKit/Checklists/TaskPreset.h"

#include "common/Json.h"

namespace tavrin::quillon {

TaskPreset TaskPreset::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    TaskPreset preset;
    preset.id = reader.required<QString>(QStringLiteral("id"));
    preset.projectId = reader.required<QString>(QStringLiteral("projectId"));
    preset.title = reader.required<QString>(QStringLiteral("title"));
    preset.description = reader.required<QString>(QStringLiteral("description"));
    // The steps are not sorted here by their `order` value; a caller that depends on that order
    // has to see to it.
    preset.steps = reader.required<std::vector<TaskStep>>(QStringLiteral("steps"));
    preset.isActive = reader.required<bool>(QStringLiteral("isActive"));
    preset.createdAt = reader.required<QString>(QStringLiteral("createdAt"));
    preset.updatedAt = reader.required<QString>(QStringLiteral("updatedAt"));
    preset.releaseId = reader.optional<QString>(QStringLiteral("releaseId"));
    preset.targetTesters = reader.optional<qint64>(QStringLiteral("targetTesters"));
    preset.payoutRuleId = reader.optional<QString>(QStringLiteral("payoutRuleId"));
    preset.startsAt = reader.optional<QString>(QStringLiteral("startsAt"));
    preset.endsAt = reader.optional<QString>(QStringLiteral("endsAt"));
    return preset;
}

} // namespace tavrin::quillon
