#pragma once

// Opens the orchestrator as a full session: through the desktop application's "claude" link
// when a handler on this desktop claims that scheme, otherwise in a terminal through a start
// script. Blocking (it asks xdg-mime): call on the I/O pool.

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::OrchestratorLaunch {

// What start() did: the session opened in a terminal, or a claimed link left for the desktop
// opener on the GUI thread.
struct Started {
    bool opened = false;
    std::optional<QUrl> link;
};

// Prepares the folder (its instructions calling the user `user`) and opens the session, or
// hands back the link that opens it; not opened when preparing fails or nothing opened.
Started start(const QString& user);
// The terminal start: false when `claude` is missing, the script cannot be written or the
// terminal cannot start.
bool openInTerminal();

} // namespace tavrin::OrchestratorLaunch
