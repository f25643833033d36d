#pragma once

// For a test's cleanup: returns once no job runs on the I/O pool any more and the answers the
// jobs queued back to this thread have run, so that what the jobs used (a fake server the test
// owns, say) may go. The answers come back as queued calls, a hand-over the thread sanitizer
// follows. An answer may start a further job, so the wait goes on until the pool stays idle.
// The pool's own waitForDone is no use here: it ends the pool's threads, and the threads it then
// starts afresh for the next jobs share Qt's unseen locks. False when that took longer than
// `timeoutMs`.

namespace tavrin::test {

bool waitForPoolWorkEnded(int timeoutMs = 30000);

} // namespace tavrin::test
