/*
 * Starts outside tools for the offers and turns a failed start into an empty result. run looks the
 * program up and git gets its request from GitRequest; both then pass through runRequest, which
 * applies the settings they share.
 */
#include "Tavrin/DevSpace/ToolRun.h"

#include "common/GitRequest.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

namespace tavrin::ToolRun {

std::optional<QString> locate(const QString& tool)
{
    return ToolLocator::find(tool);
}

namespace {

// Throws LaunchError when the tool cannot be started.
ProcessResult runRequest(ProcessRequest request, const Call& call)
{
    // Set here for both ways in, so a request from GitRequest::make gets the caller's time-out,
    // stop token and input as well.
    request.timeout = call.timeout;
    request.stop = call.stop;
    request.input = call.input;
    request.gated = true;
    request.decoding = ProcessRequest::Decoding::lenient;
    return ProcessRunner::run(request);
}

} // namespace

// A tool that started but failed still gives a result; the caller has to ask succeeded(). Only
// LaunchError is caught, so other exceptions reach the caller.
std::optional<ProcessResult> run(const Call& call)
{
    const std::optional<QString> program = locate(call.tool);
    if (!program)
        return std::nullopt;
    ProcessRequest request;
    request.program = *program;
    request.arguments = call.arguments;
    request.folder = call.folder;
    try {
        return runRequest(std::move(request), call);
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

std::optional<ProcessResult> git(const Call& call)
{
    QString couldNotRun;
    return git(call, couldNotRun);
}

std::optional<ProcessResult> git(const Call& call, QString& couldNotRun)
{
    try {
        return runRequest(GitRequest::make(call.folder, call.arguments), call);
    } catch (const LaunchError& error) {
        couldNotRun = GitRequest::couldNotRun(call.folder, error);
        return std::nullopt;
    }
}

} // namespace tavrin::ToolRun
