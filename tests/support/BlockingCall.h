#pragma once

// Runs `work` on the thread of `target` and returns once it has run, from a worker thread.
// The call goes through a CallTarget (common/CallTarget.h), which marks its hand-over for
// ThreadSanitizer once the queued call is whole, and the caller waits on a promise, whose
// hand-back the sanitizer follows. A blocking queued invokeMethod would build the call inside
// Qt's template after any mark made before it, so the sanitizer saw its copy of `work` unordered.

#include "common/CallTarget.h"

#include <QObject>
#include <QThread>

#include <future>
#include <utility>

namespace tavrin::test {

template <typename Work>
void callAndWait(QObject* target, Work work)
{
    // Made on this thread, which may push it to the target's.
    auto* anchor = new CallTarget;
    anchor->moveToThread(target->thread());
    std::promise<void> done;
    std::future<void> ran = done.get_future();
    anchor->post([anchor, &done, work = std::move(work)]() mutable {
        work();
        anchor->deleteLater();
        done.set_value();
    });
    ran.wait();
}

} // namespace tavrin::test
