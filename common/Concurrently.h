#pragma once

// Blocking jobs side by side on the I/O pool, for an engine that waits for all of them (a
// project's git questions, the checks of an end-of-day report). The calling thread takes jobs
// too, so it never waits for pool threads that a full pool cannot give it; at most `width`
// jobs run at once. Once every job has ended, the first exception in input order is rethrown
// as itself. Call it only from a thread that may block, never from the GUI thread.

#include <cstddef>
#include <functional>
#include <limits>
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

} // namespace tavrin
