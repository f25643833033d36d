#pragma once

// A hold the test opens: while closed, whatever passes it parks until release(). The parked go on
// from the event loop after release(), or at once when the hold goes away, as a timer still fires
// after its owner has gone; so no waiting frame outlives the test.

#include <QCoro/QCoroTask>
#include <QObject>

#include <coroutine>
#include <utility>
#include <vector>

namespace tavrin::quillon::kittest {

class CallHold final : public QObject {
public:
    bool closed = false;

    ~CallHold() override { wake(); }

    void release()
    {
        closed = false;
        QMetaObject::invokeMethod(
            this, [this] { wake(); }, Qt::QueuedConnection);
    }
    QCoro::Task<> pass()
    {
        if (closed) {
            Parking parking{this};
            co_await parking;
        }
    }

private:
    struct Parking {
        CallHold* hold;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) { hold->m_parked.push_back(waiter); }
        void await_resume() const noexcept {}
    };

    void wake()
    {
        for (std::coroutine_handle<> waiter : std::exchange(m_parked, {}))
            waiter.resume();
    }

    std::vector<std::coroutine_handle<>> m_parked;
};

} // namespace tavrin::quillon::kittest
