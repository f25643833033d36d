#pragma once

// For a test that checks that nothing more happened: returns once the calls and zero timers
// queued so far on this thread have run, by a call to `context` (an object of this thread)
// queued behind them: one thread's posted events are handled in the order they came. False
// when that took longer than `timeoutMs`.

#include <QObject>

namespace tavrin::test {

bool handleQueuedCalls(QObject* context, int timeoutMs = 5000);

} // namespace tavrin::test
