#pragma once

// The tester's assignments and how many of them are completed.

#include "QuillonKit/Checklists/AssignedTask.h"

#include <QJsonValue>

#include <vector>

namespace tavrin::quillon {

struct AssignedTasks {
    std::vector<AssignedTask> tasks;
    qint64 total = 0;
    qint64 completed = 0;

    static AssignedTasks fromJson(const QJsonValue& value);
    bool operator==(const AssignedTasks&) const = default;
};

} // namespace tavrin::quillon
