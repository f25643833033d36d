#pragma once

// Opens the orchestrator as a full session: through the desktop application's "claude" link
// when a handler on this desktop claims that scheme, otherwise in a terminal through a start
// script. Blocking (it asks xdg-mime): call on the I/O pool.

#include <QString>

namespace tavrin::OrchestratorLaunch {

// Prepares the folder (its instructions calling the user `user`) and opens the session; false when preparing fails or
// nothing opened.
bool start(const QString& user);
// The terminal start: false when `claude` is missing, the script cannot be written or the
// terminal cannot start.
bool openInTerminal();

} // namespace tavrin::OrchestratorLaunch
