/*
 * Selects the GitHub repositories worth archiving and words the bar, buttons and confirmation
 * dialogs around them. The functions keep no state: proposedForArchiving() yields the list, its
 * size feeds the counting texts, and the list itself feeds bulkArchiveMessage(). Nothing here
 * archives or deletes.
 */
#include "Tavrin/Projects/RemoteRepoTexts.h"

#include "Tavrin/Lifecycle/DeleteWarning.h"
#include "Tavrin/Lifecycle/RemoteProposal.h"

#include <QStringList>

namespace tavrin::RemoteRepoTexts {

namespace {
// How many slugs the bulk confirmation spells out before it merely counts the rest.
constexpr qsizetype bulkArchiveNamed = 12;
} // namespace

std::vector<GitHubRepo> proposedForArchiving(const std::vector<GitHubRepo>& repos, const QDateTime& now)
{
    using Remote = SteeringEngine::RemoteProposal;
    std::vector<GitHubRepo> proposed;
    for (const GitHubRepo& repo : repos) {
        // The caller passes the time in, so one call judges the whole list against the same
        // moment.
        const auto proposal = SteeringEngine::remoteProposalOf(repo, now);
        // A repository without a proposal, with another verdict or with the confidence Offen is
        // left out.
        if (proposal && proposal->verdict == Remote::Verdict::Archive
            && proposal->confidence != SteeringEngine::Confidence::Offen)
            proposed.push_back(repo);
    }
    return proposed;
}

QString bar(qsizetype repos, qsizetype proposed)
{
    return QStringLiteral("Only on GitHub: %1 repos · %2 proposed for archiving").arg(repos).arg(proposed);
}

QString archiveAllButton(qsizetype proposed)
{
    return QStringLiteral("Archive All %1 on GitHub…").arg(proposed);
}

QString archiveAllTip()
{
    return QStringLiteral("Archives the proposed repos on GitHub — reversible, nothing is deleted");
}

QString bulkArchiveTitle(qsizetype count)
{
    return QStringLiteral("Archive %1 repos on GitHub?").arg(count);
}

QString bulkArchiveMessage(const std::vector<GitHubRepo>& repos)
{
    QStringList slugs;
    // Stops at the shorter of the list and the limit, so a list of three is named in full.
    for (qsizetype i = 0; i < qsizetype(repos.size()) && i < bulkArchiveNamed; ++i)
        slugs << repos[std::size_t(i)].slug;
    QString message = slugs.join(QStringLiteral(", "));
    // With 15 repositories, rest is 3 and the text gains " … and 3 more"; with 12 it is 0 and
    // nothing is added. The sizes are signed, so a shorter list gives a negative rest instead of
    // wrapping round.
    if (const qsizetype rest = qsizetype(repos.size()) - bulkArchiveNamed; rest > 0)
        message += QStringLiteral(" … and %1 more").arg(rest);
    return message
        + QStringLiteral("\n\nThe repos get marked as archived on GitHub — reversible at any time (gh repo unarchive). "
                         "Nothing is deleted.");
}

QString bulkArchiveButton(qsizetype count)
{
    return QStringLiteral("Archive %1").arg(count);
}

QString archiveTitle(const GitHubRepo& repo)
{
    return QStringLiteral("Archive “") + repo.slug + QStringLiteral("” on GitHub?");
}

QString archiveMessage()
{
    return QStringLiteral("The repo gets marked as archived on GitHub (reversible at any time). NOTHING is deleted.");
}

QString deleteTitle(const GitHubRepo& repo)
{
    return QStringLiteral("Delete “") + repo.slug + QStringLiteral("” PERMANENTLY?");
}

QString deleteMessage()
{
    return QStringLiteral("The GitHub repo gets deleted — this cannot be undone. Type the repo name to confirm.");
}

QString deletePlaceholder()
{
    return QStringLiteral("Repo name to confirm");
}

bool deleteConfirmed(const QString& typed, const GitHubRepo& repo)
{
    // Shares the name check with DeleteWarning, so both follow one rule.
    return DeleteWarning::nameConfirmed(typed, repo.name);
}

} // namespace tavrin::RemoteRepoTexts
