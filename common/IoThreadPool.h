#pragma once

// The thread pool of blocking engine calls: agent runs, git, scanners, network waits. It is
// not QThreadPool::globalInstance(), which is sized to the cores: on a two-core machine two
// agent runs blocking for half an hour would hold every thread it has.

#include <QThreadPool>

namespace tavrin {

// Jobs beyond this many wait in the pool's queue.
inline constexpr int ioPoolMaxThreads = 128;
// Some engine callbacks need more stack than a secondary thread gets by default on macOS.
inline constexpr uint ioPoolStackSize = 4 * 1024 * 1024;

// Made on first use, never destroyed: a job still blocking when the process ends must not
// hold up its exit. Queued jobs that have not started are dropped when the application ends.
QThreadPool& ioThreadPool();

// The end of a program that used the pool, once its own objects are gone: waits up to `grace`
// for the jobs still running, delivers their results to the coroutines still awaiting them, on
// the GUI thread and on the program's loop threads (so that these see their objects gone and
// end, freeing their frames), and returns `status`. A job
// that outlasts the grace would run on while the program's static objects are destroyed under
// it, so the process then ends at once with `status`, its output flushed, without running them.
int endAfterIoPool(int status, int graceMilliseconds);

} // namespace tavrin
