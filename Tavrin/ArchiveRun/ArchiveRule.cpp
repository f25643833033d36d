/*
 * Decides from the fork flag and the repository's owner whether a remote URL is handed on for
 * archiving; whatever is not clearly the user's own yields none.
 */
#include "Tavrin/ArchiveRun/ArchiveRule.h"

namespace tavrin::ArchiveRule {

bool mayArchiveRemote(bool isFork, RepoOrigin origin)
{
    return !isFork && (origin == RepoOrigin::OwnPersonal || origin == RepoOrigin::OwnOrg);
}

std::optional<QString> remoteToArchive(bool isFork, const std::optional<QString>& recordUrl, const QString& username,
                                       const QStringList& orgs)
{
    if (!recordUrl)
        return std::nullopt;
    // Foreign, Unknown and Local origins all end without a URL.
    const RepoOrigin origin = RepoOwnership::classify(RepoOwnership::remoteOwner(*recordUrl), username, orgs);
    if (!mayArchiveRemote(isFork, origin))
        return std::nullopt;
    return recordUrl;
}

} // namespace tavrin::ArchiveRule
