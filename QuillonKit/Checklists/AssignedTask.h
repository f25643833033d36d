#pragma once

// One task preset assigned to this tester, with the assignment's state.

#include <QJsonValue>
#include <QString>

namespace tavrin::quillon {

struct AssignedTask {
    QString assignmentId;
    QString taskPresetId;
    QString status;
    QString name;

    static AssignedTask fromJson(const QJsonValue& value);
    bool operator==(const AssignedTask&) const = default;
};

} // namespace tavrin::quillon
