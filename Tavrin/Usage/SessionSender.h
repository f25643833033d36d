#pragma once

// What the feature that sends messages to the running sessions (the orchestrator) tells the
// usage's session views: whether a message to a session waits for its reply, which running
// session is its own, whether it is thinking, and when that changed. It fills this hook on
// the usage slice when it starts and clears it when it ends; empty parts read as no message,
// no own session, not busy and no change.

#include "Tavrin/Usage/ClaudeSession.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

struct SessionSender {
    std::function<bool(const QString& sessionId)> awaitsReply;
    std::function<std::optional<QString>(const std::vector<ClaudeSession>& running)> ownSession;
    std::function<bool()> busy;
    // Calls `changed` after each change of its own session or of its busy state, as long as
    // `context` lives.
    std::function<void(QObject* context, std::function<void()> changed)> watch;
};

} // namespace tavrin
