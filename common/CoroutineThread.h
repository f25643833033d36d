#pragma once

// A thread of its own with an event loop, for an object whose coroutines must all run on one
// thread (a kit actor whose state changes only between awaits). `run` carries a coroutine call
// there from any thread that runs an event loop and brings its value or its exception back to the
// caller's thread; `onGui` does the same for the application's GUI thread.
//
//     auto read = kitThread.run([kit]() -> QCoro::Task<bool> { co_return kit->isReady(); });
//     const bool ready = co_await read;

#include "common/EventLoopThread.h"
#include "common/ThreadHop.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace tavrin {

template <typename>
struct CoroutineValue;
template <typename T>
struct CoroutineValue<QCoro::Task<T>> {
    using type = T;
};

class CoroutineThread final {
public:
    explicit CoroutineThread(const QString& name) : m_thread(name) {}
    CoroutineThread(const CoroutineThread&) = delete;
    CoroutineThread& operator=(const CoroutineThread&) = delete;

    // Queues `work` on the thread, in order, and returns at once. Any thread.
    void post(std::function<void()> work) { m_thread.post(std::move(work)); }
    bool isCurrent() const { return m_thread.isCurrent(); }

    template <typename Call>
    auto run(Call call)
    {
        return hopped(m_thread.thread(), std::move(call));
    }
    template <typename Call>
    static auto onGui(Call call)
    {
        return hopped(QCoreApplication::instance()->thread(), std::move(call));
    }

private:
    template <typename Call>
    static auto hopped(QThread* target, Call call)
        -> QCoro::Task<typename CoroutineValue<std::invoke_result_t<Call&>>::type>
    {
        using T = typename CoroutineValue<std::invoke_result_t<Call&>>::type;
        using Slot = std::conditional_t<std::is_void_v<T>, bool, T>;
        QThread* home = QThread::currentThread();
        ThreadHop there(target);
        co_await there;
        std::optional<Slot> value;
        std::exception_ptr error;
        try {
            auto task = call();
            if constexpr (std::is_void_v<T>) {
                co_await task;
                value = true;
            } else {
                value = co_await task;
            }
        } catch (...) {
            error = std::current_exception();
        }
        ThreadHop back(home);
        co_await back;
        if (error)
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<T>)
            co_return std::move(*value);
    }

    EventLoopThread m_thread;
};

} // namespace tavrin
