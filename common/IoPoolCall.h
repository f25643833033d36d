#pragma once

// The awaitable behind runOnIoPool (common/RunOnIoPool.h): runs one job on the I/O pool and
// resumes the awaiting coroutine on the thread that awaited, with the job's value or its own
// exception. The exception is carried as a std::exception_ptr, so that `Cancelled` and the
// engines' typed errors arrive as themselves (QtConcurrent would wrap them). A job the pool
// drops before it starts (as the program ends) resumes its coroutine with `Cancelled`.

#include "common/CallTarget.h"
#include "common/Cancelled.h"
#include "common/IoThreadPool.h"
#include "common/PoolJob.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavrin {

template <typename Result>
class IoPoolCall final {
public:
    explicit IoPoolCall(std::function<Result()> job) : m_state(new State{std::move(job), {}, {}}) {}
    IoPoolCall(IoPoolCall&& other) noexcept : m_state(std::exchange(other.m_state, nullptr)) {}
    IoPoolCall(const IoPoolCall&) = delete;
    IoPoolCall& operator=(const IoPoolCall&) = delete;
    IoPoolCall& operator=(IoPoolCall&&) = delete;
    // GCC 12 destroys an awaiter twice when its await_resume throws: every member is trivial,
    // and await_resume has taken the state before it throws.
    ~IoPoolCall() { delete m_state; }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Lives on the awaiting thread, so that the resumption is queued there.
        auto* anchor = new CallTarget;
        State* state = m_state;
        const auto resume = [anchor, awaiting] {
            anchor->post([anchor, awaiting] {
                anchor->deleteLater();
                awaiting.resume();
            });
        };
        PoolJob::start(
            ioThreadPool(),
            [state, resume] {
                try {
                    if constexpr (std::is_void_v<Result>)
                        state->job();
                    else
                        state->value.emplace(state->job());
                } catch (...) {
                    state->error = std::current_exception();
                }
                state->job = nullptr; // what the job holds goes here, not on the awaiting thread
                resume();
            },
            [state, resume] {
                // Dropped unstarted as the program ends: the coroutine still resumes, and ends.
                state->error = std::make_exception_ptr(Cancelled());
                state->job = nullptr;
                resume();
            });
    }

    Result await_resume()
    {
        const std::unique_ptr<State> state(std::exchange(m_state, nullptr));
        if (state->error)
            std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*state->value);
    }

private:
    struct State {
        std::function<Result()> job;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value;
        std::exception_ptr error;
    };

    State* m_state; // owned until await_resume takes it
};

} // namespace tavrin
