#pragma once

// What a glance at the user's plans shows: the open to-dos (by due date, undated last), how many
// are overdue or due today, and the goals not yet reached (by due date). The to-dos are filled by
// the to-do slice, the goals by the goals slice; read by the keypad's keys.

#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin {

struct PlanReadings {
    struct Entry {
        QString title;
        QUuid id;
    };
    std::vector<Entry> openTodos;
    int dueTodos = 0;
    std::vector<Entry> openGoals;
};

} // namespace tavrin
