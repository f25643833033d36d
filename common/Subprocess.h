#pragma once

// Runs child processes. `launch` runs a short command to its end under the global gate of 32
// permits; `runCancellable` runs a long job outside the gate, feeding it input, handing out its
// output lines as they come, with a watchdog and cancellation through a stop token.
// Both block the calling thread (run them on a worker). A non-zero exit status is not an
// error; only a failure to start (LaunchError) and cancellation (Cancelled) are thrown.
// Programs are started by path; PATH is never searched.

#include "common/AsyncGate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <stop_token>

namespace tavrin::Subprocess {

struct Result {
    QString stdout;
    QString stderr;
    // The exit status, or the number of the signal that ended the child.
    std::int32_t status = 0;
    // The watchdog of runCancellable fired; launch always reports false.
    bool watchdogTimedOut = false;
};

class LaunchError final : public std::runtime_error {
public:
    explicit LaunchError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

using LineHandler = std::function<void(const QString& line)>;

// Bound on the wait for end of output once the child itself has ended: a process that left
// the child's group may still hold a pipe open, and must not keep the call (or a permit).
inline constexpr std::chrono::seconds outputGraceAfterEnd{2};
// runCancellable keeps this much of standard output, and of a line still without its end.
inline constexpr std::size_t outputTailBytes = 8'000'000;
inline constexpr std::size_t unfinishedLineBytes = 1'000'000;

// The shared gate of `launch` (32 permits).
AsyncGate& gate();

// Runs `program` with `arguments` and returns all it printed. Takes one permit of gate() for
// the whole call. `cwd` empty: the current folder. `timeoutSeconds`: SIGTERM to the child's
// group at the deadline, SIGKILL 5 s later. `removingEnvironment`: variables withheld.
// Output that is not valid UTF-8 yields an empty text for that stream.
Result launch(const QString& program, const QStringList& arguments, const QString& cwd = {},
              std::optional<int> timeoutSeconds = std::nullopt, const QStringList& removingEnvironment = {});

// Runs a long job as the leader of its own process group. `input` present: written to the
// child's standard input, which is then closed; absent: the application's input is inherited.
// `onLine` gets each complete output line (without its line feed) on a runner thread.
// The watchdog stops the group after `timeoutSeconds` (result with watchdogTimedOut); a stop
// request on `cancellation` stops it too and throws Cancelled once the child is gone.
// Invalid UTF-8 becomes U+FFFD. Standard output keeps its last outputTailBytes.
Result runCancellable(const QString& program, const QStringList& arguments, const QString& cwd, int timeoutSeconds,
                      const QStringList& removingEnvironment = {},
                      const std::optional<QByteArray>& input = std::nullopt, const LineHandler& onLine = {},
                      std::stop_token cancellation = {});

} // namespace tavrin::Subprocess
