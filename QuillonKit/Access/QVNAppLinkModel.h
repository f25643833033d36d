#pragma once

// Gets a tester through the one-time phone confirmation: asks the service for an app link,
// then polls the tester's status until it is confirmed, turns out to await approval, the wait
// times out or the sheet goes away. A closed model does nothing more and is never reopened.
// GUI thread only.

#include "QuillonKit/KitViewCalls.h"
#include "QuillonKit/Overlay/ViewPacing.h"

#include <QObject>

#include <chrono>
#include <optional>

namespace tavrin::quillon {

class QVNAppLinkModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QVNAppLinkModel)

public:
    enum class Step { start, waiting, awaitingApproval };

    static constexpr std::chrono::milliseconds interval{2'000};
    static constexpr std::chrono::seconds timeout{900};

    QVNAppLinkModel(KitViewCalls calls, ViewPacing pacing, QObject* parent = nullptr);

    Step step() const { return m_step; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    bool isClosed() const { return m_closed; }

    // Called once when the status turns verified.
    void setOnVerified(std::function<void()> onVerified) { m_onVerified = std::move(onVerified); }

    // A fresh link, or none while one is asked for, once closed, or when the request failed.
    QCoro::Task<std::optional<QVNAppLink>> makeLink();
    // Starts or restarts the wait with a new deadline.
    void startWaiting();
    // One status check; a second one while one runs returns at once.
    QCoro::Task<> check();
    void close();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> poll(quint64 run, qint64 deadline);
    void timedOut();
    void stopPolling() { ++m_pollRun; }
    void setStep(Step step);

    KitViewCalls m_calls;
    ViewPacing m_pacing;
    Step m_step = Step::start;
    bool m_busy = false;
    std::optional<QString> m_error;
    std::function<void()> m_onVerified = [] {};
    // The poll loop in force; a loop whose number is no longer this one ends.
    quint64 m_pollRun = 0;
    bool m_checking = false;
    bool m_closed = false;
};

} // namespace tavrin::quillon
