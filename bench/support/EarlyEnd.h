#pragma once

// How a benchmark ends before its time without leaving anything behind. Every process the
// benchmark starts itself leads a process group of its own and is listed here while it runs;
// fail(), SIGINT, SIGTERM and SIGHUP end those groups (SIGTERM, then SIGKILL) and remove the
// scratch folder before the program exits, waiting for that a few seconds at most
// (ScratchFolder.h). The signals are taken by a thread of their own
// (they stay blocked in every other thread from before main on), so the clean-up runs as
// ordinary code. Children get the signals unblocked again when they start.

#include <QString>

#include <functional>
#include <sys/types.h>

class QProcess;

namespace tavrin::bench::earlyEnd {

// Lists the group of the child that `spawn` starts (its id, or -1 when none started); the
// listing is held while it runs, so that no interrupt falls between the start and the listing.
pid_t spawnListed(const std::function<pid_t()>& spawn);
// The child has ended and been reaped: no longer listed.
void unlist(pid_t group);

// Makes `process`, before its start, the leader of a group of its own, with no signal blocked,
// killed when the benchmark dies.
void prepare(QProcess& process);

// The folder removed on an early end.
void setScratch(const QString& path);

// Ends every listed group, removes the scratch folder (within a few seconds), exits with `status`.
[[noreturn]] void endNow(int status);

} // namespace tavrin::bench::earlyEnd
