#pragma once

// Shared pieces of the benchmark programs: a wall clock, running a peer command through
// the shell, the one output format (system, peer, ratio), the early end that leaves
// nothing behind (EarlyEnd.h) and the quick mode's sizes (QuickMode.h).

#include "bench/support/Aim.h"
#include "bench/support/QuickMode.h"
#include "bench/support/RatioText.h"

#include <QString>

#include <functional>

namespace tavrin::bench {

// Seconds taken by `work`, best of `repeats` runs (one in the quick mode, QuickMode.h).
double timeBest(int repeats, const std::function<void()>& work);
// Runs the thread's events until `done` holds, sleeping between them as the program's own event
// loop does (processEvents with a time limit never sleeps: it spins on a core the work needs).
void waitUntil(const std::function<bool()>& done);
// Seconds taken by `sh -c command`, best of `repeats` runs, its output read as it comes; fails
// when a run fails. `output`, when given, receives the standard output of the last run, so
// that the peer's result is checked from the timed runs themselves.
double timeShell(int repeats, const QString& command, QByteArray* output = nullptr);

// The seconds of a peer's work alone: the best run of `command` less the best run of `idle`, the
// same program started on an empty input (its start, the shell's included), so that a peer is not
// charged the process start the system's side, working in this process, does not pay. The two
// alternate, so that a change in the machine's load meets both alike.
double timeShellWork(int repeats, const QString& command, const QString& idle, QByteArray* output = nullptr);

// The standard output of one `sh -c command`, run untimed to check the peer's result; fails
// when the command fails.
QByteArray shellOutput(const QString& command);

// Prints `message`, ends every child the benchmark started, removes the scratch folder and
// exits with status 1. Safe from any thread.
[[noreturn]] void fail(const QString& message);

// The exit status of a benchmark whose peer cannot run here: `make bench` runs the others and
// then ends with an error.
inline constexpr int peerMissingStatus = 3;

// Prints "PEER MISSING: reason", ends what the benchmark started and exits with
// peerMissingStatus: a benchmark without its peer has no ratio to show.
[[noreturn]] void peerMissing(const QString& reason);

// Prints the benchmark's header: what each side does, and where their work differs.
void header(const QString& text);

// Prints "name: system X s, peer Y s (peer description), ratio Z (aim: …)", and outside the quick
// mode a line "AIM MISSED: …" after it when the ratio misses a ratio aim (Aim.h).
void report(const QString& name, double systemSeconds, double peerSeconds, const QString& peer, const Aim& aim);

// A fresh temporary folder kept until the program ends, removed on an early end too. Its end waits
// for the removal 20 s at most in the quick mode, 2 min otherwise (ScratchFolder.h).
QString scratchDir();

// Points HOME, the XDG folders and git's identity into `root`, so that everything a store reads
// and writes stays in the scratch folder.
void isolateHome(const QString& root);

} // namespace tavrin::bench
