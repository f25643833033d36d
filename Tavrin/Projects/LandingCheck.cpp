/*
 * Builds a curl command line, runs it and turns the status code it prints into a status entry.
 * check() is the blocking path: it turns away unsuitable addresses, asks with HEAD, asks again
 * with a small GET if HEAD was refused, and passes the last code to status(). checkOffThread()
 * runs that same path on the I/O pool. No state is kept between calls.
 */
#include "Tavrin/Projects/LandingCheck.h"

#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/RunOnIoPool.h"

#include <QUrl>

#include <chrono>

namespace tavrin::LandingCheck {

namespace {

// The trimmed standard output of curl: the status code, "000" without an answer, empty when
// curl could not run.
QString askCurl(const QString& address, const QString& curl, Method method, std::stop_token stop)
{
    ProcessRequest request;
    request.program = curl;
    request.arguments = curlArguments(address, method);
    // Longer than curl's own limit of 8 s, so that curl normally gives up first and can still
    // print its code.
    request.timeout = std::chrono::seconds(12);
    request.gated = true;
    request.stop = std::move(stop);
    try {
        return ProcessRunner::run(request).output.trimmed();
    } catch (const LaunchError&) {
        // An empty code is not a HEAD refusal, so check() makes no second request, and status()
        // words it as "timeout".
        return {};
    }
}

} // namespace

QString defaultCurl()
{
    return QStringLiteral("/usr/bin/curl");
}

QStringList curlArguments(const QString& address, Method method)
{
    // Without --silent curl would also print its progress meter and error messages.
    QStringList arguments{QStringLiteral("--silent")};
    if (method == Method::Head)
        arguments << QStringLiteral("--head");
    else
        arguments << QStringLiteral("--range") << QStringLiteral("0-0");
    // The body or headers go to /dev/null, which leaves the --write-out code as the only standard
    // output. The "=" in "=http,https" replaces curl's set of allowed protocols instead of adding
    // to it.
    arguments << QStringLiteral("--max-time") << QStringLiteral("8") << QStringLiteral("--proto")
              << QStringLiteral("=http,https") << QStringLiteral("--output") << QStringLiteral("/dev/null")
              << QStringLiteral("--write-out") << QStringLiteral("%{http_code}") << QStringLiteral("--") << address;
    return arguments;
}

bool isCheckable(const QString& address)
{
    // StrictMode makes malformed text invalid instead of repairing it. The host test then turns
    // away an address such as "http:" that names no server.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool refusesHead(const QString& code)
{
    return code == QLatin1String("405") || code == QLatin1String("501");
}

StatusEntry status(const QString& code)
{
    // Only the first digit counts, so "301" is a success. "000", curl's code for no answer, is a
    // failure and reads "not reachable (000)".
    if (code.startsWith(QLatin1Char('2')) || code.startsWith(QLatin1Char('3')))
        return {.severity = StatusSeverity::Success, .text = QStringLiteral("reachable (") + code + QLatin1Char(')')};
    return {.severity = StatusSeverity::Failure,
            .text = QStringLiteral("not reachable (") + (code.isEmpty() ? QStringLiteral("timeout") : code)
                + QLatin1Char(')')};
}

StatusEntry notChecked()
{
    return {.severity = StatusSeverity::Failure, .text = QStringLiteral("not checked (http or https only)")};
}

StatusEntry check(const QString& address, const QString& curl, std::stop_token stop)
{
    if (!isCheckable(address))
        return notChecked();
    // The stop token is copied here because the second request may need it as well.
    QString code = askCurl(address, curl, Method::Head, stop);
    if (refusesHead(code))
        code = askCurl(address, curl, Method::OneByteGet, stop);
    return status(code);
}

QCoro::Task<StatusEntry> checkOffThread(QString address, QString curl)
{
    // The job owns both strings, so it does not depend on the caller's. It passes no stop token,
    // so this variant cannot be stopped early.
    auto job = [address = std::move(address), curl = std::move(curl)] { return check(address, curl); };
    co_return co_await runOnIoPool(std::move(job));
}

} // namespace tavrin::LandingCheck
