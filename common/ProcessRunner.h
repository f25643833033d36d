#pragma once

// Runs a child process to its end. The call blocks the calling thread (run it on a worker);
// one poll loop on that thread feeds the input, drains both output streams, and watches the
// child's end, the time-out and the stop token. The child leads a process group of its own, and
// every stop ends the whole group: SIGTERM, then SIGKILL after a grace. Only a failure to start
// (LaunchError) and a stop request (Cancelled) are thrown.

#include "common/AsyncGate.h"
#include "common/ProcessRequest.h"
#include "common/ProcessResult.h"

#include <chrono>
#include <cstddef>
#include <functional>

namespace tavrin::ProcessRunner {

// The tail of standard output that long jobs keep (ProcessRequest::outputTailBytes).
inline constexpr std::size_t longJobOutputBytes = 8'000'000;
// A line still without its end keeps at most this many last bytes.
inline constexpr std::size_t unfinishedLineBytes = 1'000'000;
// Permits of the shared gate.
inline constexpr int gatePermits = 32;

// The shared gate of gated requests.
AsyncGate& gate();

ProcessResult run(const ProcessRequest& request);

// Starts request.program (arguments, folder, environment changes) on its own, its standard
// streams on /dev/null, and returns at once; the child is reaped when it ends. Throws
// LaunchError.
void startDetached(const ProcessRequest& request);
// The same, and `ended` is called with the child's exit code (-1 when a signal ended it) once it
// has been reaped, on the thread that waited for it: a handler that stays in the foreground (a
// desktop opener waiting for the program it started) is never cut short, and a failed one is
// still heard of.
void startDetached(const ProcessRequest& request, std::function<void(int exitCode)> ended);

} // namespace tavrin::ProcessRunner
