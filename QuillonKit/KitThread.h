#pragma once

// The kit's own thread: one event loop on which every operation of the kit actor runs, so that
// the actor's state is touched by one coroutine at a time and changes only between awaits.
// `onKitThread` carries a call there from any thread with a loop and brings its value or its
// exception back to the caller's thread.

#include "common/EventLoopThread.h"
#include "common/ThreadHop.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

namespace tavrin::quillon {

EventLoopThread& kitThread();

template <typename>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};

template <typename Call>
auto onThread(QThread* target, Call call) -> QCoro::Task<typename TaskValue<std::invoke_result_t<Call&>>::type>
{
    using T = typename TaskValue<std::invoke_result_t<Call&>>::type;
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

template <typename Call>
auto onKitThread(Call call)
{
    return onThread(kitThread().thread(), std::move(call));
}

} // namespace tavrin::quillon
