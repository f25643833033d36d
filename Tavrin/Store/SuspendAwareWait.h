#pragma once

// A wait that counts the time the machine spends suspended: the timers behind QTimer stand
// still during a suspend, the boot-time clock keeps counting, so a wait that spans a suspend
// ends soon after waking. It looks at least once a minute. Runs on the GUI thread.

#include <QObject>
#include <QTimer>

#include <chrono>

namespace tavrin {

class SuspendAwareWait final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SuspendAwareWait)

public:
    explicit SuspendAwareWait(QObject* parent = nullptr);

    // Starts (or restarts) a wait of `duration`; due() follows when it has passed.
    void start(std::chrono::milliseconds duration);

Q_SIGNALS:
    void due();

private:
    void look();

    std::chrono::milliseconds m_dueAt{0}; // on the boot-time clock
    QTimer m_timer;
};

} // namespace tavrin
