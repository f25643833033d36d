#pragma once

// One run of a checklist task, read leniently: a missing or unreadable status reads as
// "incomplete", unreadable step results as none.

#include "QuillonKit/Checklists/ChecklistStepResult.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct ChecklistRun {
    QString status = QStringLiteral("incomplete");
    std::vector<ChecklistStepResult> steps;
    std::optional<QString> summary;
    std::optional<QString> at;

    static ChecklistRun fromJson(const QJsonValue& value);
    bool operator==(const ChecklistRun&) const = default;
};

} // namespace tavrin::quillon
