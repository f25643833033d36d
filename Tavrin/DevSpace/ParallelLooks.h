#pragma once

// Looks at many folders a few at a time: each look waits mostly on a child process (git, du),
// so a handful at once keeps the scan short without crowding the shared process gate. The looks
// run on the I/O pool (common/Concurrently.h), whose hand-over ThreadSanitizer follows.

#include "common/Concurrently.h"

#include <functional>
#include <type_traits>
#include <vector>

namespace tavrin::ParallelLooks {

// Looks at one time.
inline constexpr std::size_t width = 8;

// `look` of every element, in the elements' order; blocks until all are done. A look's exception
// reaches the caller as itself, once every look has ended.
template <typename In, typename Look>
auto map(const std::vector<In>& elements, Look look) -> std::vector<std::invoke_result_t<Look&, const In&>>
{
    using Out = std::invoke_result_t<Look&, const In&>;
    std::vector<std::function<Out()>> jobs;
    jobs.reserve(elements.size());
    for (const In& element : elements)
        jobs.push_back([&look, &element] { return look(element); });
    return concurrently(std::move(jobs), width);
}

} // namespace tavrin::ParallelLooks
