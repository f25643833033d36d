#pragma once
// The removal queue's jobs, newest first, each with its state chip (a skipped job names its
// reason), its title and size, and "Cancel" while it waits. With a limit only the newest that many.
#include <QWidget>

#include <optional>

namespace tavrin {

class FreeQueue;

class FreeQueueLines final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeQueueLines)

public:
    FreeQueueLines(FreeQueue& queue, std::optional<int> limit, QWidget* parent = nullptr);

private:
    void refresh();

    FreeQueue& m_queue;
    std::optional<int> m_limit;
};

} // namespace tavrin
