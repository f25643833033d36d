#pragma once

// What the keypad shows of the rest of the application, read once per drawing: the agents'
// sessions, the to-dos and goals, the worst volume, the agents' limits and the projects of the
// focus and decisions pages. Filled by the registration from the read model.

#include "Tavrin/ReadModel/DisplayRecords.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct N3Facts {
    using Session = DisplaySession;
    // One row of a detail page: what the key shows and the record it stands for.
    struct Entry {
        QString title;
        QUuid id;
    };
    using Volume = DisplayVolume;

    std::vector<Session> sessions;
    // To-dos overdue or due today.
    int dueTodos = 0;
    // Open to-dos and goals, by due date.
    std::vector<Entry> openTodos;
    std::vector<Entry> openGoals;
    // Whether a disk report exists, and its worst volume (none: the report has no volume).
    bool hasDiskReport = false;
    std::optional<Volume> worstVolume;
    // The highest used percentage of each agent's limit windows; none without a reading.
    std::optional<double> claudePercent;
    std::optional<double> codexPercent;
    // The focus projects (at most three) and the open steering rows, in the store's order.
    std::vector<Entry> focus;
    std::vector<Entry> openDecisions;
};

} // namespace tavrin
