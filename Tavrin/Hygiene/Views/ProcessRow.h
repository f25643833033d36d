#pragma once

// One process group of the load page: its line (name, count, project, parent and the memory or
// processor figure), what it is, and why Tavrin leaves it alone when a session started it.

#include "Tavrin/Hygiene/LoadWatch.h"

#include <QWidget>

namespace tavrin {

class ProcessRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcessRow)

public:
    ProcessRow(const LoadWatch::Group& group, bool memory, QWidget* parent = nullptr);
};

} // namespace tavrin
