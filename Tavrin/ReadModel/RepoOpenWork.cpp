/*
 * Turns the open-work counts into short texts, leaving out each count that is not above zero. The
 * full summary extends the waiting texts with the stars, while the hold reason uses the waiting
 * texts alone.
 */
#include "Tavrin/ReadModel/RepoOpenWork.h"

#include "common/Text.h"

namespace tavrin {

QStringList RepoOpenWork::waitingSummary() const
{
    QStringList texts;
    if (pullRequests > 0)
        texts << text::counted(pullRequests, QStringLiteral("open pull request"), QStringLiteral("open pull requests"));
    if (issuesFromOthers > 0)
        texts << text::counted(issuesFromOthers, QStringLiteral("open issue"), QStringLiteral("open issues"))
                + QStringLiteral(" from others");
    if (unreadIssues > 0)
        texts << text::counted(unreadIssues, QStringLiteral("open issue"), QStringLiteral("open issues"))
                + QStringLiteral(" not read");
    return texts;
}

QStringList RepoOpenWork::summary() const
{
    QStringList texts = waitingSummary();
    if (stars > 0)
        texts << text::counted(stars, QStringLiteral("star"), QStringLiteral("stars"));
    return texts;
}

std::optional<QString> RepoOpenWork::holdReason(const std::optional<RepoOpenWork>& work)
{
    // Unknown is not the same as zero: an absent value holds the repository, while a present one
    // with all counts at zero gets past here and returns no reason.
    if (!work)
        return QStringLiteral("couldn’t ask GitHub what’s open");
    if (!work->somethingWaits())
        return std::nullopt;
    // Never empty here, because somethingWaits() tests the same three counts that waitingSummary()
    // prints; a further waiting count has to go into both.
    return work->waitingSummary().join(QStringLiteral(", "));
}

} // namespace tavrin
