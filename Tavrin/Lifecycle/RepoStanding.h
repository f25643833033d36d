#pragma once

// Who a project's GitHub repository belongs to and whether it is a fork, read from its
// remote, the user's GitHub owners and the last GitHub inventory. Archiving, deleting and the
// Trash use it to leave someone else's repository and forks alone on GitHub.

#include "Tavrin/ReadModel/GitHubRepo.h"
#include "Tavrin/ReadModel/RepoOwnership.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct RepoStanding final {
    RepoOrigin origin = RepoOrigin::Local;
    // The inventory lists the repository as a fork.
    bool isFork = false;

    // Someone else's repository or a fork: never archived or deleted on GitHub unasked.
    // Not known to be the user's: GitHub's side of it is left alone.
    bool notYours() const { return isFork || origin == RepoOrigin::Foreign || origin == RepoOrigin::Unknown; }

    static RepoStanding of(const std::optional<QString>& githubUrl, const QString& username, const QStringList& orgs,
                           const std::vector<GitHubRepo>& inventory);

    bool operator==(const RepoStanding&) const = default;
};

} // namespace tavrin
