#pragma once

// One task of the tester's checklist with the tester's own run and the service's second run.
// Read leniently: only the id must be there; a missing title is empty, missing steps are none.

#include "QuillonKit/Checklists/ChecklistRun.h"

#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct ChecklistTask {
    QString id;
    QString title;
    std::optional<QString> description;
    std::vector<QString> steps;
    std::optional<ChecklistRun> mine;
    std::optional<ChecklistRun> ai;

    static ChecklistTask fromJson(const QJsonValue& value);
    bool operator==(const ChecklistTask&) const = default;
};

} // namespace tavrin::quillon
