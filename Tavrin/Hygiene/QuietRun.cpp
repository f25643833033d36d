/*
 * Runs a program through ProcessRunner and turns a failed launch into an empty result, leaving it
 * to the caller to test whether the program succeeded.
 */
#include "Tavrin/Hygiene/QuietRun.h"

#include "common/LaunchError.h"

namespace tavrin {

std::optional<ProcessResult> runQuietly(const QString& program, const QStringList& arguments,
                                        std::chrono::milliseconds timeout, std::stop_token stop)
{
    try {
        return ProcessRunner::run({.program = program,
                                   .arguments = arguments,
                                   .timeout = timeout,
                                   .stop = stop,
                                   .gated = true,
                                   .decoding = ProcessRequest::Decoding::lenient});
    } catch (const LaunchError&) {
        // Just LaunchError is caught; another exception passes on to the caller.
        return std::nullopt;
    }
}

} // namespace tavrin
