#pragma once

// The awaitable behind runOnIoPool (common/RunOnIoPool.h): runs one job on the I/O pool and
// resumes the awaiting coroutine on the thread that awaited, with the job's value or its own
// exception. The exception is carried as a std::exception_ptr, so that `Cancelled` and the
// engines' typed errors arrive as themselves (QtConcurrent would wrap them).

#include "common/IoThreadPool.h"

#include <QMetaObject>
#include <QObject>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavrin {

template <typename Result>
class IoPoolCall final {
public:
    explicit IoPoolCall(std::function<Result()> job) : m_job(std::move(job)), m_outcome(std::make_shared<Outcome>()) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // Lives on the awaiting thread, so that the resumption is queued there.
        auto* anchor = new QObject;
        ioThreadPool().start([job = std::move(m_job), outcome = m_outcome, anchor, awaiting] {
            try {
                if constexpr (std::is_void_v<Result>)
                    job();
                else
                    outcome->value.emplace(job());
            } catch (...) {
                outcome->error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                anchor,
                [anchor, awaiting] {
                    anchor->deleteLater();
                    awaiting.resume();
                },
                Qt::QueuedConnection);
        });
    }

    Result await_resume()
    {
        if (m_outcome->error)
            std::rethrow_exception(m_outcome->error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_outcome->value);
    }

private:
    struct Outcome {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
        std::exception_ptr error;
    };

    std::function<Result()> m_job;
    std::shared_ptr<Outcome> m_outcome; // shared with the pool thread
};

} // namespace tavrin
