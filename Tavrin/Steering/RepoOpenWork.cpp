/*
 * Words the open work of a GitHub repository, using counted from LocalWork for the plurals.
 * waitingSummary is the base: summary adds the stars to it, and holdReason joins it into one
 * reason.
 */
#include "Tavrin/Steering/RepoOpenWork.h"

#include "Tavrin/Steering/LocalWork.h"

namespace tavrin {

using SteeringEngine::counted;

QStringList RepoOpenWork::waitingSummary() const
{
    QStringList texts;
    // Counts of zero are left out, so the list is empty when nothing waits.
    if (pullRequests > 0)
        texts << counted(pullRequests, QStringLiteral(" open pull request"), QStringLiteral("s"));
    if (issuesFromOthers > 0)
        texts << counted(issuesFromOthers, QStringLiteral(" open issue"), QStringLiteral("s"))
                + QStringLiteral(" from others");
    if (unreadIssues > 0)
        texts << counted(unreadIssues, QStringLiteral(" open issue"), QStringLiteral("s"))
                + QStringLiteral(" not read");
    return texts;
}

QStringList RepoOpenWork::summary() const
{
    QStringList texts = waitingSummary();
    if (stars > 0)
        texts << counted(stars, QStringLiteral(" star"), QStringLiteral("s"));
    return texts;
}

std::optional<QString> RepoOpenWork::holdReason(const std::optional<RepoOpenWork>& work)
{
    // Work that could not be read gives a reason too, so unknown is never taken for nothing open.
    if (!work)
        return QStringLiteral("couldn’t ask GitHub what’s open");
    if (!work->somethingWaits())
        return std::nullopt;
    // Two pull requests and one issue read "2 open pull requests, 1 open issue from others".
    return work->waitingSummary().join(QStringLiteral(", "));
}

} // namespace tavrin
