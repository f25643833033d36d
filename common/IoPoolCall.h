#pragma once

// The awaitable behind runOnIoPool (common/RunOnIoPool.h): runs one job on the I/O pool and
// resumes the awaiting coroutine on the thread that awaited, with the job's value or its own
// exception. The exception is carried as a std::exception_ptr, so that `Cancelled` and the
// engines' typed errors arrive as themselves (QtConcurrent would wrap them). A job the pool
// drops before it starts (as the program ends) resumes its coroutine with `Cancelled`. A call may
// reach its worker some other way than the pool's queue (common/SerialLane.h): its launch then
// runs the work, or drops it.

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

// Hands a call's `work` to a worker, which runs it once; `dropped` runs instead, on whichever
// thread gives the work up, when it will never start.
using PoolLaunch = std::function<void(std::function<void()> work, std::function<void()> dropped)>;

template <typename Result>
class IoPoolCall final {
public:
    // Without a launch, the work goes to the I/O pool.
    explicit IoPoolCall(std::function<Result()> job, PoolLaunch launch = {})
        : m_state(new State{std::move(job), std::move(launch), {}, {}})
    {
    }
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
        auto work = [state, resume] {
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
        };
        auto dropped = [state, resume] {
            // Dropped unstarted (the program ends, the work was cancelled): the coroutine still
            // resumes, and ends.
            state->error = std::make_exception_ptr(Cancelled());
            state->job = nullptr;
            resume();
        };
        if (state->launch)
            state->launch(std::move(work), std::move(dropped));
        else
            PoolJob::start(ioThreadPool(), std::move(work), std::move(dropped));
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
        PoolLaunch launch;
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value;
        std::exception_ptr error;
    };

    State* m_state; // owned until await_resume takes it
};

// The call of `job` (a callable of no arguments returning a value) through `launch`. GCC 12
// destroys the temporaries of a co_await expression twice when its result is an exception, so
// the awaiting expression must hold none: see runOnIoPool (common/RunOnIoPool.h).
template <typename Job>
auto ioPoolCallOf(Job&& job, PoolLaunch launch = {}) -> IoPoolCall<std::invoke_result_t<std::decay_t<Job>&>>
{
    using Stored = std::decay_t<Job>;
    using Result = std::invoke_result_t<Stored&>;
    static_assert(!std::is_reference_v<Result>, "a job hands back a value, not a reference into its own state");
    // std::function needs a copyable callable; the job itself may be move-only.
    auto shared = std::make_shared<Stored>(std::forward<Job>(job));
    return IoPoolCall<Result>([shared]() -> Result { return (*shared)(); }, std::move(launch));
}

} // namespace tavrin
