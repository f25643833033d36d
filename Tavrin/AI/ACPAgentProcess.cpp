/*
 * Passes start and write on to the child process and translates its launch failure into the error
 * type ACP callers handle.
 */
#include "Tavrin/AI/ACPAgentProcess.h"

#include "Tavrin/AI/ACPError.h"
#include "common/LaunchError.h"
#include "common/ProcessRequest.h"

namespace tavrin {

void ACPAgentProcess::start(const QString& program, const QStringList& args, BytesHandler onBytes, EndHandler onEnd)
{
    ProcessRequest request;
    request.program = program;
    request.arguments = args;
    // Only LaunchError is translated, with its text read as UTF-8; another exception type passes
    // through as it is.
    try {
        m_child.start(request, std::move(onBytes), std::move(onEnd));
    } catch (const LaunchError& error) {
        throw ACPError::launchFailed(QString::fromUtf8(error.what()));
    }
}

bool ACPAgentProcess::write(const QByteArray& bytes, Clock::time_point deadline, const std::stop_token& stop)
{
    return m_child.write(bytes, deadline, stop);
}

} // namespace tavrin
