#pragma once

// The crash file and the handlers that write it as the process dies: an uncaught C++ exception
// (the terminate handler) and the fatal signals SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL and
// SIGTRAP. A record is "[time] [type] message", a line feed, the dying thread's frames one per
// line, and "\n---\n"; it is appended with one write to the file opened in append mode, so two
// dying threads never mix their records. Everything a handler needs is prepared by setup(): the
// handlers only format into static buffers and call open(2), write(2) and close(2).

#include <QString>

#include <cstddef>
#include <ctime>
#include <optional>

namespace tavrin::runapp::crashfile {

// Fixes the crash file's path and creates its folder (the file itself is left as it is, so the
// previous run's records stay until they are read back); loads the unwinder, and gives the
// calling thread an alternate signal stack so that a stack overflow is recorded too.
void setup(const QString& path);
// The path fixed by setup(); absent before.
std::optional<QString> path();

// Installs the terminate handler and the six signal handlers, replacing earlier ones. A signal
// handler writes its record, restores the default action and raises the signal again; the
// terminate handler writes its record ("Exception", the exception's type and what()) and aborts,
// whereupon the SIGABRT record follows.
void installHandlers();

// Appends one record with the calling thread's frames. Async-signal-safe; does nothing before
// setup() or when the file cannot be opened.
void appendRecord(const char* type, const char* message) noexcept;

// "SIGSEGV" and the like for the six signals, "SIGNAL" for any other.
const char* signalName(int signal) noexcept;
// Writes "2026-01-31T09:05:00Z" (20 characters, no terminating zero) to `out`. Async-signal-safe.
inline constexpr std::size_t timeTextLength = 20;
void formatUtcTime(std::time_t seconds, char* out) noexcept;

} // namespace tavrin::runapp::crashfile
