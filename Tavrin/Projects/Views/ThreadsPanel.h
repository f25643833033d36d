#pragma once

// "Open threads": what was left unresolved, one row per thread (a long subtitle is cut to one line).

#include "Tavrin/Projects/Views/ReportCard.h"
#include "Tavrin/Records/Report/OpenThread.h"

#include <vector>

namespace tavrin {

class ThreadsPanel final : public ReportCard {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThreadsPanel)
public:
    explicit ThreadsPanel(std::vector<OpenThread> threads = {}, QWidget* parent = nullptr);

    // Redraws the rows when the list differs from the one shown.
    void setThreads(std::vector<OpenThread> threads);
    const std::vector<OpenThread>& threads() const { return m_threads; }

private:
    void fill();

    std::vector<OpenThread> m_threads;
};

} // namespace tavrin
