#include "Tavrin/Usage/ClaudeSession.h"

namespace tavrin {

QString ClaudeSession::id() const
{
    return sessionId.isEmpty() ? QStringLiteral("pid-") + QString::number(pid) : sessionId;
}

QString statusWord(ClaudeSession::Status status)
{
    switch (status) {
    case ClaudeSession::Status::waiting:
        return QStringLiteral("waiting");
    case ClaudeSession::Status::busy:
        return QStringLiteral("busy");
    case ClaudeSession::Status::idle:
        return QStringLiteral("idle");
    case ClaudeSession::Status::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace tavrin
