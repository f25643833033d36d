#pragma once

// The order in which changes of callouts run: each takes a ticket and waits until the one
// before it has ended. Shared with the waiting changes, so that closing it (when the callout
// actions go) still reaches them: they then end unsaved. GUI thread only.

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace tavrin {

class ChangeTurns final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangeTurns)

public:
    ChangeTurns() = default;

    quint64 take() { return m_next++; }
    // Ends when `ticket` is the running turn or the turns were closed; true when it may run.
    static QCoro::Task<bool> waitFor(std::shared_ptr<ChangeTurns> turns, quint64 ticket);
    void end();
    void close();

Q_SIGNALS:
    void moved();

private:
    quint64 m_next = 0;
    quint64 m_running = 0;
    bool m_closed = false;
};

} // namespace tavrin
