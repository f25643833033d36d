#pragma once

// Looks at many folders a few at a time: each look waits mostly on a child process (git, du),
// so a handful at once keeps the scan short without crowding the shared process gate.

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <functional>
#include <vector>

namespace tavrin::ParallelLooks {

// Looks at one time.
inline constexpr int width = 8;

// `look` of every element, in the elements' order; blocks until all are done.
template <typename In, typename Look>
auto map(const std::vector<In>& elements, Look look) -> std::vector<std::invoke_result_t<Look&, const In&>>
{
    using Out = std::invoke_result_t<Look&, const In&>;
    QThreadPool pool;
    pool.setMaxThreadCount(width);
    const QList<Out> results = QtConcurrent::blockingMapped<QList<Out>>(&pool, elements.begin(), elements.end(),
                                                                        std::function<Out(const In&)>(look));
    return std::vector<Out>(results.begin(), results.end());
}

} // namespace tavrin::ParallelLooks
