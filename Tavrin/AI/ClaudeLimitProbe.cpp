/*
 * Spends one tiny Claude Code run to make the tool report the usage limits. Matching lines go to
 * ClaudeUsage::record() while the output streams, so a reading counts even if the run fails
 * afterwards; the answer itself is not looked at. run() does not consult allowed(), so the caller
 * must ask it first.
 */
#include "Tavrin/AI/ClaudeLimitProbe.h"

#include "Tavrin/AI/AILog.h"
#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/AI/ClaudeUsage.h"
#include "common/Dates.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/WibbeltLogger.h"

#include <chrono>
#include <exception>

namespace tavrin::ClaudeLimitProbe {

namespace {

constexpr std::chrono::seconds probeTimeout(60);

// Runs the probe; true when it ended on its own with status 0.
bool ranOk(const QString& claude, std::stop_token stop)
{
    // Tested before anything starts, so a probe that is already cancelled spends no quota.
    if (stop.stop_requested())
        return false;
    ProcessRequest request;
    request.program = claude;
    request.arguments = arguments();
    request.folder = ClaudeCodeCLI::workFolder();
    request.removeEnvironment = ClaudeCodeCLI::anthropicVariables();
    request.input = QByteArrayLiteral("ok");
    request.timeout = probeTimeout;
    request.decoding = ProcessRequest::Decoding::lenient;
    request.onLine = [](const QString& line) {
        if (line.contains(QLatin1String("rate_limit_event")))
            ClaudeUsage::record(line, dates::now());
    };
    request.stop = std::move(stop);
    try {
        return ProcessRunner::run(request).succeeded();
    } catch (const std::exception&) {
        return false; // could not start, or stopped
    }
}

} // namespace

const QStringList& arguments()
{
    // Built on the first call and kept, so the returned reference stays valid. Each empty string
    // is the value of the option before it; without it, the next option would be taken as that
    // value.
    static const QStringList fixed{
        QStringLiteral("-p"),
        QStringLiteral("--output-format"),
        QStringLiteral("stream-json"),
        QStringLiteral("--verbose"),
        QStringLiteral("--model"),
        QStringLiteral("haiku"),
        QStringLiteral("--tools"),
        QString(),
        QStringLiteral("--setting-sources"),
        QString(),
        QStringLiteral("--strict-mcp-config"),
        QStringLiteral("--mcp-config"),
        QStringLiteral("{\"mcpServers\":{}}"),
        QStringLiteral("--system-prompt"),
        QStringLiteral("Reply with ok."),
        QStringLiteral("--max-turns"),
        QStringLiteral("1"),
        QStringLiteral("--no-session-persistence"),
    };
    return fixed;
}

bool allowedFor(const std::optional<QString>& bundleIdentifier, const QProcessEnvironment& environment)
{
    // Presence alone blocks the probe, so WIBBELT_BRIDGE=0 does too.
    return bundleIdentifier == locations::releaseBundleIdentifier()
        && !environment.contains(QStringLiteral("WIBBELT_BRIDGE"));
}

bool allowed()
{
    return allowedFor(locations::bundleIdentifier(), QProcessEnvironment::systemEnvironment());
}

void run(std::stop_token stop)
{
    const std::optional<QString> claude = ClaudeCodeCLI::discover();
    if (!claude)
        return;
    locations::ensureDir(ClaudeCodeCLI::workFolder()); // a failure shows as a failed run
    // A cancelled probe also comes back as false and is logged as failed.
    const bool ok = ranOk(*claude, std::move(stop));
    WibbeltLogger::write(lcAi(), QtInfoMsg,
                         QStringLiteral("Claude limits: probe ") + QLatin1String(ok ? "ok" : "failed"));
}

} // namespace tavrin::ClaudeLimitProbe
