#pragma once

// Which hosted repository an archive run may archive on GitHub. The folder of a decided
// project always moves; its GitHub repository is archived only when it is the user's own
// (personal or one of the user's organisations) and not a fork. Someone else's repository, a
// fork, or a remote that is no GitHub repository is never touched.

#include "Tavrin/ReadModel/RepoOwnership.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::ArchiveRule {

// True only for an own repository (personal or organisation) that is not a fork.
bool mayArchiveRemote(bool isFork, RepoOrigin origin);

// The remote URL the archive run may hand to GitHub, or none. The origin is read afresh from
// `recordUrl` (the URL in the project's record now, not the one a steering row saw earlier)
// against the user's login and organisations, so that a remote changed since the rows were
// built can never lead to someone else's repository.
std::optional<QString> remoteToArchive(bool isFork, const std::optional<QString>& recordUrl, const QString& username,
                                       const QStringList& orgs);

} // namespace tavrin::ArchiveRule
