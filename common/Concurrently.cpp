#include "common/Concurrently.h"

#include "common/IoThreadPool.h"
#include "common/PoolJob.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace tavrin {
namespace {

// Shared with the pool jobs, which may start only after the caller has returned: such a late
// job finds every job taken and leaves without touching anything else.
//
// An exception's reference count lives in the C++ runtime, whose atomics ThreadSanitizer does not
// see, so a job thread never holds a reference to an exception once it has handed it over: it
// moves it into `errors` under the lock, and the caller takes every one out under the lock before
// rethrowing. The last reference then always goes on the caller's thread, after the hand-over.
struct Batch {
    std::vector<std::function<void()>> jobs;
    std::vector<std::exception_ptr> errors;
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::condition_variable allEnded;
    std::size_t ended = 0;

    // Takes jobs until none is left.
    void work()
    {
        for (std::size_t index = next.fetch_add(1); index < jobs.size(); index = next.fetch_add(1)) {
            std::exception_ptr error;
            try {
                jobs[index]();
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard guard(lock);
            errors[index] = std::move(error);
            if (++ended == jobs.size())
                allEnded.notify_all();
        }
    }
};

} // namespace

void runConcurrently(std::vector<std::function<void()>> jobs, std::size_t width)
{
    if (jobs.empty())
        return;
    auto batch = std::make_shared<Batch>();
    batch->errors.resize(jobs.size());
    batch->jobs = std::move(jobs);
    const std::size_t helpers = std::clamp<std::size_t>(width, 1, batch->jobs.size()) - 1;
    detail::startOnIoPool(helpers, [batch] { batch->work(); });
    batch->work();
    std::vector<std::exception_ptr> errors;
    {
        std::unique_lock guard(batch->lock);
        batch->allEnded.wait(guard, [&] { return batch->ended == batch->jobs.size(); });
        errors = std::move(batch->errors);
    }
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

namespace detail {

void startOnIoPool(std::size_t count, const std::function<void()>& work)
{
    for (std::size_t i = 0; i < count; ++i)
        PoolJob::start(ioThreadPool(), work);
}

} // namespace detail

} // namespace tavrin
