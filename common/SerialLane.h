#pragma once

// Work that must neither overlap nor change its order (the writes of one library, database or
// keychain item): every job handed to one lane runs on the I/O pool once the jobs handed to it
// before have ended, one after the other. A job that throws ends alone; the next one runs. No
// pool thread waits for its turn: the lane takes one thread while it has work and gives it
// back when none is left. Lanes are independent of each other. Any thread.
//
//     QCoro::Task<bool> LibraryStore::save(Entry entry)
//     {
//         QPointer self(this);
//         auto write = [library = m_library, entry] { return library.save(entry); };
//         const std::stop_token stop = m_stop.get_token();
//         const bool saved = co_await m_writes.run(std::move(write), stop);
//         ...
//
// A job whose stop token is requested before its turn does not run: its awaiting coroutine
// resumes with `Cancelled`. So does a job still waiting when the program quits (the quit
// stop, common/QuitStop.h), unless the lane finishes what it was given (`AtQuit::Finish`: a
// key typed just before quitting still reaches the keychain). A job under way is never cut
// off by the lane; it honours the stop tokens it holds itself. The job must not touch the
// coroutine's object, which may be gone by the time it runs: hand it values.

#include "common/IoPoolCall.h"
#include "common/QuitStop.h"

#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace tavrin {

class SerialLane final {
public:
    enum class AtQuit {
        Cancel, // jobs still waiting at the quit do not run
        Finish, // they run, within the pool's grace at the program's end
    };

    explicit SerialLane(AtQuit atQuit = AtQuit::Cancel, std::stop_token quit = quitStop::token());
    // The jobs handed in still run, or end cancelled, as their tokens say.
    ~SerialLane();
    SerialLane(const SerialLane&) = delete;
    SerialLane& operator=(const SerialLane&) = delete;

    // Awaited at once where it is made, as runOnIoPool is (common/RunOnIoPool.h): the job joins
    // the lane when awaited, and the coroutine resumes on its own thread with the job's value
    // or its own exception. Name the job and the token before the co_await, for the reason
    // runOnIoPool gives.
    template <typename Job>
    auto run(Job&& job, const std::stop_token& stop) -> IoPoolCall<std::invoke_result_t<std::decay_t<Job>&>>
    {
        return ioPoolCallOf(std::forward<Job>(job), launch(stop));
    }
    template <typename Job>
    auto run(Job&& job) -> IoPoolCall<std::invoke_result_t<std::decay_t<Job>&>>
    {
        return run(std::forward<Job>(job), std::stop_token());
    }

    // Hands `job` to the lane without awaiting it; what it throws is logged.
    void post(std::function<void()> job, std::stop_token stop = {});

    // Whether a job runs or waits.
    bool busy() const;

private:
    struct Entry;
    struct Queue;

    PoolLaunch launch(std::stop_token stop) const;
    static void add(const std::shared_ptr<Queue>& queue, std::function<void()> work, std::function<void()> dropped,
                    const std::stop_token& stop);
    static void drain(const std::shared_ptr<Queue>& queue);
    static void dropAll(const std::shared_ptr<Queue>& queue);

    // Shared with the pool's job, which drains it after the lane has gone.
    std::shared_ptr<Queue> m_queue;
};

} // namespace tavrin
