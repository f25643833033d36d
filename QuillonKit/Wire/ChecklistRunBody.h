#pragma once

// The body of a checklist run: the project, the step results in the order given and the
// summary when there is one.

#include "QuillonKit/Checklists/ChecklistStepResult.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct ChecklistRunBody {
    QString projectId;
    std::vector<ChecklistStepResult> stepResults;
    std::optional<QString> summary;

    QJsonObject toJson() const;
};

} // namespace tavrin::quillon
