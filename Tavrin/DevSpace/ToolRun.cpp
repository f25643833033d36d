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

std::optional<ProcessResult> runRequest(ProcessRequest request, const Call& call)
{
    request.timeout = call.timeout;
    request.stop = call.stop;
    request.input = call.input;
    request.gated = true;
    request.decoding = ProcessRequest::Decoding::lenient;
    try {
        return ProcessRunner::run(request);
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<ProcessResult> run(const Call& call)
{
    const std::optional<QString> program = locate(call.tool);
    if (!program)
        return std::nullopt;
    ProcessRequest request;
    request.program = *program;
    request.arguments = call.arguments;
    request.folder = call.folder;
    return runRequest(std::move(request), call);
}

std::optional<ProcessResult> git(const Call& call)
{
    try {
        return runRequest(GitRequest::make(call.folder, call.arguments), call);
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

} // namespace tavrin::ToolRun
