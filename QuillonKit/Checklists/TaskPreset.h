/*
 * Holds a task preset as plain data, compared member by member.
 */
#pragma once

// A task the project offers its testers, with its steps.

#include "QuillonKit/Checklists/TaskStep.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct TaskPreset {
    QString id;
    QString projectId;
    QString title;
    QString description;
    std::vector<TaskStep> steps;
    bool isActive = false;
    // Times are kept as text, so comparing two presets compares spelling: the same instant written
    // differently makes them unequal.
    QString createdAt;
    QString updatedAt;
    std::optional<QString> releaseId;
    std::optional<qint64> targetTesters;
    std::optional<QString> payoutRuleId;
    std::optional<QString> startsAt;
    std::optional<QString> endsAt;

    static TaskPreset fromJson(const QJsonValue& value);
    bool operator==(const TaskPreset&) const = default;
};

} // namespace tavrin::quillon
