#pragma once

// What the orchestrator needs of the running-sessions feature: the sessions read afresh, the
// peek into one session's transcript, and the project a session works in. The sessions feature
// fills it in when the application is assembled; left empty, questions see no sessions.

#include "Tavrin/Usage/ClaudeSession.h"
#include "Tavrin/Usage/SessionPeek.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

struct OrchestratorSessions {
    // Both run on the I/O pool.
    std::function<std::vector<ClaudeSession>()> load;
    std::function<std::optional<SessionPeek>(const ClaudeSession&)> peek;
    // On the GUI thread: the project's name, when a known project holds the session's folder.
    std::function<std::optional<QString>(const ClaudeSession&)> project;
};

} // namespace tavrin
