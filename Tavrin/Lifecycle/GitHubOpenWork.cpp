/*
 * Turns the counts of a repository's open work into short English phrases, leaving out those at
 * zero. The waiting phrases serve both the full summary and the reason to keep a repository open,
 * so the two share their wording.
 */
#include "Tavrin/Lifecycle/GitHubOpenWork.h"

namespace tavrin {
namespace {

QString counted(qint64 count, const QString& noun, const QString& tail = {})
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s")) + tail;
}

} // namespace

QStringList GitHubOpenWork::waitingSummary() const
{
    QStringList texts;
    if (pullRequests > 0)
        texts << counted(pullRequests, QStringLiteral("open pull request"));
    if (issuesFromOthers > 0)
        texts << counted(issuesFromOthers, QStringLiteral("open issue"), QStringLiteral(" from others"));
    if (unreadIssues > 0)
        texts << counted(unreadIssues, QStringLiteral("open issue"), QStringLiteral(" not read"));
    return texts;
}

QStringList GitHubOpenWork::summary() const
{
    QStringList texts = waitingSummary();
    if (stars > 0)
        texts << counted(stars, QStringLiteral("star"));
    return texts;
}

std::optional<QString> GitHubOpenWork::holdReason(const std::optional<GitHubOpenWork>& work)
{
    if (!work)
        return QStringLiteral("couldn’t ask GitHub what’s open");
    if (work->pullRequests < 1 && work->issuesFromOthers < 1 && work->unreadIssues < 1)
        return std::nullopt;
    // With 2 pull requests and 3 unread issues this gives "2 open pull requests, 3 open issues not
    // read".
    return work->waitingSummary().join(QStringLiteral(", "));
}

} // namespace tavrin
