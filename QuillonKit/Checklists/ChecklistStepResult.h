#pragma once

// The verdict on one step of a checklist task, as sent in a run and read back in one.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct ChecklistStepResult {
    qint64 step = 0;
    bool passed = false;
    std::optional<QString> note;

    static ChecklistStepResult fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const ChecklistStepResult&) const = default;
};

} // namespace tavrin::quillon
