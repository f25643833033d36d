#pragma once

// Runs a kit coroutine to its end from a test, turning the test thread's event loop meanwhile,
// and hands back its value or rethrows its exception. A task that never ends fails the test
// after `limit` (the test's own watchdog is longer).

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tavrin::quillon::kittest {

template <typename T>
T finish(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(60))
{
    using Slot = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Slot> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop loop;
    auto run = [](QCoro::Task<T> inner, std::optional<Slot>& out, std::exception_ptr& failure, bool& ended,
                  QEventLoop& waiting) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await inner;
                out = true;
            } else {
                out = co_await inner;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        ended = true;
        waiting.quit();
    };
    auto running = run(std::move(task), value, error, done, loop);
    if (!done) {
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!done)
        throw std::runtime_error("the kit call did not end in time");
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*value);
}

} // namespace tavrin::quillon::kittest
