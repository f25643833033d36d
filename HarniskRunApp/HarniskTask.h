#pragma once

// Runs an operation that may throw on the I/O pool and, instead of letting its exception
// escape, hands the error to the kit's catcher (source "task") on the GUI thread; without a
// configured kit the error is dropped. The returned future never fails: it holds the
// operation's value, or nothing when it threw, once the error has been handed on.
//
//     QFuture<std::optional<int>> counted = runapp::HarniskTask::run([] { return countFiles(); });

#include "HarniskRunApp/ReportedError.h"
#include "common/RunOnIoPool.h"

#include <QFuture>
#include <QPromise>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavrin::runapp::HarniskTask {

// On the GUI thread: hands `error` to the configured kit's catcher, then calls `done`.
void reportFailure(const ReportedError& error, std::function<void()> done);

template <typename Operation>
auto run(Operation operation)
{
    using Value = std::invoke_result_t<Operation&>;
    using Result = std::conditional_t<std::is_void_v<Value>, void, std::optional<Value>>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    startOnIoPool([promise, operation = std::move(operation)]() mutable {
        try {
            if constexpr (std::is_void_v<Value>)
                operation();
            else
                promise->addResult(Result(operation()));
        } catch (...) {
            reportFailure(ReportedError::fromCurrentException(), [promise] {
                if constexpr (!std::is_void_v<Value>)
                    promise->addResult(Result());
                promise->finish();
            });
            return;
        }
        promise->finish();
    });
    return future;
}

} // namespace tavrin::runapp::HarniskTask
