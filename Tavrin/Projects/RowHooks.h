#pragma once

// What the project table's row actions hand to the window and the launchers: pages to open,
// the terminal and the editor, and the confirmations the host page asks for. Values, so that a
// test records the calls instead of starting programs; an unset hook does nothing. Addresses
// and folders go to the store's desktop opener.

#include "Tavrin/ReadModel/GitHubRepo.h"

#include <QString>
#include <QUuid>

#include <functional>

namespace tavrin {

struct RowHooks {
    std::function<void(const QString& folder)> openTerminal;
    // The editor's launcher; it falls back to the file manager itself.
    std::function<void(const QString& folder)> openEditor;
    std::function<void(const QUuid&)> showProject;
    std::function<void(const QUuid&)> showGoals;
    std::function<void(const QString& path)> showCosts;
    // The guarded delete of a local project (the shared delete confirmation).
    std::function<void(const QUuid&)> deleteProject;
    // The host page's confirmations for a repository that exists only on GitHub.
    std::function<void(const GitHubRepo&)> remoteArchive;
    std::function<void(const GitHubRepo&)> remoteDelete;
};

} // namespace tavrin
