#pragma once

// The I/O pool jobs one object handed out, counted until the pool is done with each (it ran, or
// was dropped unstarted), so that the object's destructor can wait for the last of them. A job
// that outlived its object would still call what the object was lent: a caller's write
// function, a clock. GUI-thread jobs of the object's own, any thread for the count.
//
//     MissionRunner::~MissionRunner()
//     {
//         m_loopStop.request_stop(); // the jobs under way end early
//         m_jobs.waitUntilNoneLeft();
//     }
//
// The wait blocks its thread: a counted job must never wait for that thread itself (a queued
// report it hands back is fine, it is delivered later).

#include "common/IoPoolCall.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace tavrin {

class JobsInFlight final {
public:
    JobsInFlight();
    JobsInFlight(const JobsInFlight&) = delete;
    JobsInFlight& operator=(const JobsInFlight&) = delete;

    // runOnIoPool (common/RunOnIoPool.h) of `job`, counted from now on: awaited at once where
    // it is made, `co_await m_jobs.run(std::move(job))`, the job named before, for the reason
    // runOnIoPool gives.
    template <typename Job>
    auto run(Job&& job) -> IoPoolCall<std::invoke_result_t<std::decay_t<Job>&>>
    {
        return ioPoolCallOf(Counted<std::decay_t<Job>>{Hold(m_count), std::forward<Job>(job)});
    }

    // Returns once no counted job is left.
    void waitUntilNoneLeft();

private:
    struct Count {
        std::mutex lock;
        std::condition_variable ended;
        int left = 0;
    };
    // One job's place in the count, given back when the pool lets go of the job.
    class Hold final {
    public:
        explicit Hold(std::shared_ptr<Count> count);
        ~Hold();
        Hold(Hold&& other) noexcept : m_count(std::move(other.m_count)) {}
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        Hold& operator=(Hold&&) = delete;

    private:
        std::shared_ptr<Count> m_count;
    };
    template <typename Job>
    struct Counted {
        Hold hold;
        Job job;
        auto operator()() { return job(); }
    };

    const std::shared_ptr<Count> m_count;
};

} // namespace tavrin
