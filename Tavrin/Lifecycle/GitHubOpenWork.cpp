#include "Tavrin/Lifecycle/GitHubOpenWork.h"

#include "Tavrin/Lifecycle/CountedText.h"

namespace tavrin {
QStringList GitHubOpenWork::waitingSummary() const
{
    QStringList texts;
    if (pullRequests > 0)
        texts << countedText(pullRequests, QStringLiteral("open pull request"), QStringLiteral("open pull requests"));
    if (issuesFromOthers > 0)
        texts << countedText(issuesFromOthers, QStringLiteral("open issue from others"),
                             QStringLiteral("open issues from others"));
    if (unreadIssues > 0)
        texts << countedText(unreadIssues, QStringLiteral("open issue not read"),
                             QStringLiteral("open issues not read"));
    return texts;
}

QStringList GitHubOpenWork::summary() const
{
    QStringList texts = waitingSummary();
    if (stars > 0)
        texts << countedText(stars, QStringLiteral("star"), QStringLiteral("stars"));
    return texts;
}

std::optional<QString> GitHubOpenWork::holdReason(const std::optional<GitHubOpenWork>& work)
{
    if (!work)
        return QStringLiteral("couldn’t ask GitHub what’s open");
    if (work->pullRequests < 1 && work->issuesFromOthers < 1 && work->unreadIssues < 1)
        return std::nullopt;
    return work->waitingSummary().join(QStringLiteral(", "));
}

} // namespace tavrin
