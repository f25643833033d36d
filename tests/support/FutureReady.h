#pragma once

// For tests that run work on a thread of its own through std::async: its hand-over to the
// worker and back is one ThreadSanitizer sees, where QtConcurrent's goes through Qt's own,
// uninstrumented, locking.

#include <chrono>
#include <future>

namespace tavrin::test {

// True once the work behind `future` has ended; never waits.
template <typename Value>
bool isReady(const std::future<Value>& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace tavrin::test
