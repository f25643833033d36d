#pragma once

// The one way from the store's coroutines on the GUI thread to a blocking engine: the job
// runs on the I/O pool (common/IoThreadPool.h), and the awaiting coroutine resumes on its own
// thread with the job's value, or with the job's own exception (`Cancelled`, an engine's typed
// error) rethrown as itself. Progress goes back through a ProgressRelay (common/ProgressRelay.h).
//
//     QCoro::Task<> ScanStore::rescan()
//     {
//         QPointer self(this);
//         m_scan = std::stop_source(); // the slice stops it again in its destructor
//         const ProgressRelay<int> progress(this, [this](int done) { m_state.done = done; Q_EMIT changed(); });
//         auto scan = [stop = m_scan.get_token(), progress] { return Scanner::scan(stop, progress); };
//         try {
//             auto found = co_await runOnIoPool(std::move(scan));
//             if (!self) // the slice went away while the job ran
//                 co_return;
//             m_state.found = std::move(found);
//         } catch (const Cancelled&) {
//             co_return;
//         } catch (const std::exception& error) {
//             if (self)
//                 m_store.reportFailure(lcMail(), QString::fromUtf8(error.what()));
//             co_return;
//         }
//         Q_EMIT changed();
//     }
//
// The job is taken by value and runs once; it must not touch the coroutine's object, which may
// be gone by the time it ends: hand it values and a stop token instead.

#include "common/IoPoolCall.h"

#include <functional>
#include <type_traits>

namespace tavrin {

// Awaited at once where it is made: `co_await runOnIoPool(std::move(job))`. The job starts when
// awaited. Name the job before the co_await: GCC 12 destroys the temporaries of a co_await
// expression twice when its result is an exception, so the expression must hold none.
template <typename Job>
auto runOnIoPool(Job&& job) -> IoPoolCall<std::invoke_result_t<std::decay_t<Job>&>>
{
    return ioPoolCallOf(std::forward<Job>(job));
}

// The same pool for a job that nobody awaits (a report sent, a promise fulfilled): `work` runs
// once there. A job the pool drops unstarted as the program ends calls `dropped` instead, on
// the thread that dropped it.
void startOnIoPool(std::function<void()> work, std::function<void()> dropped = {});

// The end of a program that used the pool, once its own objects are gone: waits up to `grace`
// milliseconds for the jobs still running, then returns `status` (common/IoThreadPool.h says how).
int endAfterIoPool(int status, int graceMilliseconds);

} // namespace tavrin
