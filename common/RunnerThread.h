#pragma once

// A joinable thread with a 4 MiB stack, for blocking reads and waits on child processes
// (the default stack of a secondary thread is too small for some callbacks run there).

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace tavrin {

class RunnerThread {
public:
    static constexpr std::size_t stackSize = 4 * 1024 * 1024;

    // Starts `work` at once; throws std::system_error when no thread can be created.
    explicit RunnerThread(std::function<void()> work);
    // Joins if still joinable.
    ~RunnerThread();
    RunnerThread(const RunnerThread&) = delete;
    RunnerThread& operator=(const RunnerThread&) = delete;

    void join();

private:
    static void* entry(void* self);

    std::function<void()> m_work;
    pthread_t m_thread{};
    bool m_joinable = false;
};

} // namespace tavrin
