#pragma once

// Blocking jobs side by side on the I/O pool, for an engine that waits for all of them (a
// project's git questions, the checks of an end-of-day report). The calling thread takes jobs
// too, so it never waits for pool threads that a full pool cannot give it; at most `width`
// jobs run at once. Once every job has ended, the first exception in input order is rethrown
// as itself. Call it only from a thread that may block, never from the GUI thread.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tavrin {

inline constexpr std::size_t unboundedWidth = std::numeric_limits<std::size_t>::max();

void runConcurrently(std::vector<std::function<void()>> jobs, std::size_t width = unboundedWidth);

// The jobs' values in input order.
template <typename T>
std::vector<T> concurrently(std::vector<std::function<T()>> jobs, std::size_t width = unboundedWidth)
{
    std::vector<std::optional<T>> slots(jobs.size());
    std::vector<std::function<void()>> filling;
    filling.reserve(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i)
        filling.push_back([&slot = slots[i], job = std::move(jobs[i])] { slot.emplace(job()); });
    runConcurrently(std::move(filling), width);
    std::vector<T> values;
    values.reserve(slots.size());
    for (std::optional<T>& slot : slots)
        values.push_back(std::move(*slot));
    return values;
}

namespace detail {
// Queues `count` runs of `work` on the I/O pool.
void startOnIoPool(std::size_t count, const std::function<void()>& work);
} // namespace detail

// The jobs' values in input order, for jobs that only read and may run twice at once: once no job
// is left to start, the caller runs again each job a pool thread has taken and not finished, and
// the first answer of each counts. On a busy machine the scheduler sets a pool thread aside for
// several milliseconds at a time; the caller then never waits for it. A job's later run may still
// be going when this returns, so a job owns what it reads (shared pointers, copies). A job's
// exception reaches the caller only from the caller's own run of it.
template <typename T>
std::vector<T> concurrentlyRedoingLate(std::vector<std::function<T()>> jobs, std::size_t width = unboundedWidth)
{
    struct Shared {
        std::vector<std::function<T()>> jobs;
        std::vector<std::optional<T>> answers;
        std::atomic<std::size_t> next{0};
        std::mutex lock;

        void offer(std::size_t index, T answer)
        {
            const std::lock_guard guard(lock);
            if (!answers[index])
                answers[index].emplace(std::move(answer));
        }
        bool answered(std::size_t index)
        {
            const std::lock_guard guard(lock);
            return answers[index].has_value();
        }
        void work()
        {
            for (std::size_t index = next.fetch_add(1); index < jobs.size(); index = next.fetch_add(1))
                offer(index, jobs[index]());
        }
    };
    if (jobs.empty())
        return {};
    auto shared = std::make_shared<Shared>();
    shared->answers.resize(jobs.size());
    shared->jobs = std::move(jobs);
    if (const std::size_t helpers = std::clamp<std::size_t>(width, 1, shared->jobs.size()) - 1)
        detail::startOnIoPool(helpers, [shared] {
            try {
                shared->work();
            } catch (...) {
                // The caller runs this job again and meets the exception itself.
            }
        });
    shared->work();
    for (std::size_t index = 0; index < shared->jobs.size(); ++index)
        if (!shared->answered(index))
            shared->offer(index, shared->jobs[index]());
    const std::lock_guard guard(shared->lock);
    std::vector<T> values;
    values.reserve(shared->answers.size());
    for (std::optional<T>& answer : shared->answers)
        values.push_back(std::move(*answer));
    return values;
}

} // namespace tavrin
