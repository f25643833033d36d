#pragma once

// What happens to a project's folder and its GitHub repository when the user puts it aside:
// moving the folder into _Archive or the Trash, and archiving or deleting the repository with
// gh (whose repository a remote names is RepoOwnership's). Nothing throws:
// every failure is a text of the outcome or an absent value. The moving and gh operations
// block; run them on a worker.

#include "Tavrin/Lifecycle/LifecycleOutcome.h"
#include "Tavrin/ReadModel/RepoOwnership.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::ProjectLifecycle {

// "gh auth refresh -h <host> -s delete_repo".
QString refreshCommand();

// Moves the folder into "_Archive" beside it (as projectName; projectName-yyyyMMdd when that
// is taken), then archives the GitHub repository of githubUrl.
LifecycleOutcome archive(const QString& projectPath, const QString& projectName,
                         const std::optional<QString>& githubUrl, const QDate& today);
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
