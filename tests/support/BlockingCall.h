#pragma once

// Runs `work` on the thread of `target` and returns once it has run, from a worker thread.
// A blocking queued call hands over through Qt's event queue, which ThreadSanitizer cannot
// see; the hand-over marks (common/ThreadHandOff.h) tell it that what the caller wrote before
// is seen by `work`, and what `work` wrote is seen by the caller afterwards.

#include "common/ThreadHandOff.h"

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace tavrin::test {

template <typename Work>
void callAndWait(QObject* target, Work work)
{
    int handOver = 0; // only its address matters
    threadHandOff::released(&handOver);
    QMetaObject::invokeMethod(
        target,
        [&handOver, work = std::move(work)]() mutable {
            threadHandOff::acquired(&handOver);
            work();
            threadHandOff::released(&handOver);
        },
        Qt::BlockingQueuedConnection);
    threadHandOff::acquired(&handOver);
}

} // namespace tavrin::test
