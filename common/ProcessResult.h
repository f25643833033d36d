#pragma once

// What a finished child process left: its output and how it ended. A non-zero exit code is
// not an error of the runner.

#include <QString>

#include <optional>

namespace tavrin {

struct ProcessResult final {
    QString output;
    QString errorOutput;
    // The exit code; -1 when a signal ended the child.
    int exitCode = 0;
    // The signal that ended the child, if one did.
    std::optional<int> signal;
    // The request's time-out fired and the child's group was stopped.
    bool timedOut = false;
    // More standard output came than the request's outputHeadBytes, and the child's group was
    // ended: the output is its first bytes only.
    bool outputCut = false;

    // Ended on its own with exit code 0, its whole output kept.
    bool succeeded() const { return exitCode == 0 && !signal && !timedOut && !outputCut; }
};

} // namespace tavrin
