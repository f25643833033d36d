/*
 * Finds the helper program and the ways to give it a token, then runs it as a child process.
 * locate() gathers the places, and run() picks the route from them: the secrets runner first, else
 * the kept token, else a direct start for reads. Each attempt goes through launch(), which sets up
 * the request, logs a failed run and turns exceptions into an absent result. No state is kept
 * between runs.
 */
#include "Tavrin/Cloudflare/CloudflareHelper.h"

#include "Tavrin/Cloudflare/CloudflareKeychain.h"
#include "Tavrin/Cloudflare/CloudflareLog.h"

#include "common/Cancelled.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProcessRunner.h"
#include "common/SecretMask.h"
#include "common/ToolLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tavrin {

namespace {

// What of a helper's error output is kept, and how many characters of it a failed run logs.
constexpr std::size_t keptErrorOutput = 64 * 1024;
constexpr qsizetype loggedErrorOutput = 2000;

// The isFile test matters because directories usually carry the execute permission as well.
bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// Success needs all of it: a result, exit status 0, no signal and no timeout. run() uses this to
// decide whether a read gets its second attempt.
bool answered(const std::optional<ProcessResult>& result)
{
    return result && result->exitCode == 0 && !result->signal && !result->timedOut;
}

// A run that failed leaves the start of the helper's error output in the log, its secrets masked:
// a crash or a sanitizer's report says there what the status alone does not.
void logFailure(const QString& program, const ProcessResult& result, const std::optional<QString>& token)
{
    if (answered(result))
        return;
    // The timeout is tested first, so a run that went over its time is reported as such even if a
    // signal is recorded too.
    const QString how = result.timedOut ? QStringLiteral("ran out of time")
        : result.signal                 ? QStringLiteral("was ended by signal %1").arg(*result.signal)
                                        : QStringLiteral("ended with status %1").arg(result.exitCode);
    // The token handed to the child is passed along for masking. On a run through the secrets
    // runner it isn't known here, so the list is empty.
    const QString said = secretMask::excerpt(result.errorOutput, loggedErrorOutput,
                                             token ? QStringList{*token} : QStringList());
    qCWarning(lcCloudflare).noquote() << QFileInfo(program).fileName() + u' ' + how
            + (said.isEmpty() ? QString() : QStringLiteral(": ") + said);
}

std::optional<ProcessResult> launch(const QString& program, const QStringList& arguments, std::chrono::seconds timeout,
                                    std::stop_token stop, const std::optional<QString>& token = std::nullopt)
{
    ProcessRequest request;
    request.program = program;
    request.arguments = arguments;
    // In the environment, where no other user's process list shows it.
    if (token)
        request.setEnvironment.insert(QStringLiteral("CLOUDFLARE_API_TOKEN"), *token);
    request.timeout = timeout;
    request.stop = std::move(stop);
    request.gated = true;
    request.decoding = ProcessRequest::Decoding::lenient;
    request.errorOutputTailBytes = keptErrorOutput;
    try {
        ProcessResult result = ProcessRunner::run(request);
        logFailure(program, result, token);
        // A child that ran and failed still comes back as a result. Only a failed start or a
        // cancellation gives an absent one, and the caller can't tell those two apart.
        return result;
    } catch (const LaunchError&) {
        return std::nullopt;
    } catch (const Cancelled&) {
        return std::nullopt;
    }
}

} // namespace

// Reading the keychain is wrapped in a function and put off until run() needs it, so locating the
// programs doesn't wait for the store.
CloudflareHelper::Places CloudflareHelper::locate()
{
    return {helperIn(QCoreApplication::applicationDirPath()), secretsRunner(),
            [] { return CloudflareKeychain::read(); }};
}

// With folder "/b/app" the candidates are "/b/app/brummholt-mcp" and, after cleanPath has resolved
// the "..", "/b/brummholt_mcp/brummholt-mcp". An empty folder is turned away first, as it would
// make the first candidate a path at the file system's root.
std::optional<QString> CloudflareHelper::helperIn(const QString& folder)
{
    if (folder.isEmpty())
        return std::nullopt;
    // Installed beside the application; in a build tree in brummholt_mcp/ beside its folder.
    return firstExecutable({folder + QStringLiteral("/brummholt-mcp"),
                            QDir::cleanPath(folder + QStringLiteral("/../brummholt_mcp/brummholt-mcp"))});
}

std::optional<QString> CloudflareHelper::firstExecutable(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        if (isExecutableFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> CloudflareHelper::secretsRunner()
{
    return ToolLocator::find(QStringLiteral("verwahrix"), {locations::homeDir() + QStringLiteral("/bin")});
}

std::optional<ProcessResult> CloudflareHelper::run(const Places& places, const QStringList& arguments,
                                                   std::chrono::seconds timeout, bool write, std::stop_token stop)
{
    if (!places.helper)
        return std::nullopt;
    // With a runner present the kept token isn't asked for, even if the runner fails. The
    // arguments after "--" are the helper's path and its own arguments.
    if (places.secretsRunner) {
        const QStringList through = QStringList{QStringLiteral("run"), QStringLiteral("wibbelt"), QStringLiteral("--"),
                                                *places.helper}
            + arguments;
        std::optional<ProcessResult> result = launch(*places.secretsRunner, through, timeout, stop);
        // A change returns whatever came of it, because a failed run may already have altered
        // something and must not be repeated. A read returns here only if it succeeded, else it
        // falls through to the direct run.
        if (write || answered(result))
            return result;
    } else if (const std::optional<QString> token = places.keptToken ? places.keptToken() : std::nullopt) {
        std::optional<ProcessResult> result = launch(*places.helper, arguments, timeout, stop, token);
        if (write || answered(result))
            return result;
    } else if (write) {
        // Neither runner nor kept token: a change ends here without starting anything, while a
        // read goes on to the direct run.
        return std::nullopt;
    }
    // A cancelled first attempt arrives here as an absent result, just like a failed start.
    // Without this check a stopped read would go on to launch another child.
    if (stop.stop_requested())
        return std::nullopt;
    return launch(*places.helper, arguments, timeout, std::move(stop));
}

} // namespace tavrin
