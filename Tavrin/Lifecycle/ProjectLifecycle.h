#pragma once

// What happens to a project's folder and its GitHub repository when the user puts it aside:
// the repository's slug and owner from a remote URL, who owns it, moving the folder into
// _Archive or the Trash, and archiving or deleting the repository with gh. Nothing throws:
// every failure is a text of the outcome or an absent value. The moving and gh operations
// block; run them on a worker.

#include "Tavrin/Lifecycle/LifecycleOutcome.h"
#include "Tavrin/Lifecycle/RepoOrigin.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::ProjectLifecycle {

// The GitHub host of remotes, of the sign-in check and of the scope refresh command.
QString githubHost();
// "gh auth refresh -h <host> -s delete_repo".
QString refreshCommand();

// "owner/repo" when the URL's host is the GitHub host (web, ssh:// or scp-like form, a
// trailing ".git" dropped) and its path is exactly owner and repository. The host must be the
// URL's own host: a mirror whose path merely contains the GitHub host yields nothing.
std::optional<QString> repoSlug(const QString& remoteUrl);
// The owner part of repoSlug.
std::optional<QString> remoteOwner(const QString& remoteUrl);
// local without an owner; ownPersonal for the login, ownOrg for an organisation (letter case
// ignored); foreign otherwise.
RepoOrigin classify(const std::optional<QString>& owner, const QString& username, const QStringList& orgs);

// Moves the folder into "_Archive" beside it (as projectName; projectName-yyyyMMdd when that
// is taken), then archives the GitHub repository of githubUrl.
LifecycleOutcome archive(const QString& projectPath, const QString& projectName,
                         const std::optional<QString>& githubUrl, const QDate& today = QDate::currentDate());
// Moves the folder to the user's Trash, then archives the GitHub repository of githubUrl.
LifecycleOutcome trash(const QString& projectPath, const std::optional<QString>& githubUrl);
// Checks that gh may delete, moves the folder to the Trash, then deletes the GitHub
// repository of githubUrl for good.
LifecycleOutcome deleteProject(const QString& projectPath, const std::optional<QString>& githubUrl);

// Why gh cannot delete repositories now, worded for the user; absent when it can.
std::optional<QString> githubDeleteBlocker();
// From the sign-in status text: whether its "Token scopes" lines grant "delete_repo"; absent
// without such a line.
std::optional<bool> hasDeleteScope(const QString& authStatus);

} // namespace tavrin::ProjectLifecycle
