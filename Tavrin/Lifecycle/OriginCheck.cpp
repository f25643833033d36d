/*
 * Judges a repository by its configured origin URL. A known fork is settled without asking git;
 * otherwise check() runs git config and hands the outcome to originOf(), which starts no process
 * itself and decides from the given result alone.
 */
#include "Tavrin/Lifecycle/OriginCheck.h"

#include "Tavrin/ReadModel/RepoOwnership.h"
#include "common/GitRequest.h"
#include "common/ProcessRunner.h"

#include <exception>

namespace tavrin::originCheck {

OrderOrigin check(const QString& path, bool isFork, const QString& username, const QStringList& orgs)
{
    if (isFork)
        return OrderOrigin{true, QStringLiteral("a fork")};
    std::optional<ProcessResult> run;
    try {
        ProcessRequest request = GitRequest::make(
            path, {QStringLiteral("config"), QStringLiteral("--get"), QStringLiteral("remote.origin.url")});
        request.timeout = std::chrono::seconds(10);
        run = ProcessRunner::run(request);
    } catch (const std::exception&) {
        // An empty result stands for git not having run, which originOf() reports as unclear and
        // therefore foreign.
        run.reset();
    }
    return originOf(run, username, orgs);
}

OrderOrigin originOf(const std::optional<ProcessResult>& run, const QString& username, const QStringList& orgs)
{
    const OrderOrigin unclear{true, QStringLiteral("a repo of unclear origin")};
    // git config --get exits with 1 when the key is not set, so 1 is still an answer; another
    // non-zero code, a timeout or a signal tells nothing about the remote.
    if (!run || run->timedOut || run->signal || (run->exitCode != 0 && run->exitCode != 1))
        return unclear;
    const QString url = run->output.trimmed();
    // A missing URL means local only with exit code 1; an empty value with exit code 0 stays
    // unclear.
    if (url.isEmpty())
        return run->exitCode == 1 ? OrderOrigin{false, QStringLiteral("local")} : unclear;
    const std::optional<QString> owner = RepoOwnership::remoteOwner(url);
    switch (RepoOwnership::classify(owner, username, orgs)) {
    case RepoOrigin::OwnPersonal:
    case RepoOrigin::OwnOrg:
        return {false, QStringLiteral("own")};
    case RepoOrigin::Foreign:
        return {true, QStringLiteral("someone else’s repo")};
    case RepoOrigin::Unknown:
        return {false, QStringLiteral("a repo whose owner is not known yet")};
    case RepoOrigin::Local:
        break;
    }
    return {false, QStringLiteral("local")};
}

} // namespace tavrin::originCheck
