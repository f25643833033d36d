#pragma once

// One process group of the load page: its line (name, count, project, parent and the memory or
// processor figure), what it is, why Tavrin leaves it alone when a session started it, and
// "Stop" for a group that may be stopped, with the failure of the last attempt.

#include "Tavrin/Hygiene/LoadWatch.h"

#include <QWidget>

#include <functional>

namespace tavrin {

class ProcessRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcessRow)

public:
    struct Stopping {
        bool failed = false; // the last attempt left processes behind
        std::function<void()> ask; // "Stop" pressed; none offers no "Stop"
    };

    ProcessRow(const LoadWatch::Group& group, bool memory, Stopping stopping, QWidget* parent = nullptr);
};

} // namespace tavrin
