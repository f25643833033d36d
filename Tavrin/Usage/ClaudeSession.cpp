/*
 * Converts a session's status to its text and back through one shared table, so the two directions
 * cannot drift apart, and derives the key a session goes by.
 */
#include "Tavrin/Usage/ClaudeSession.h"

#include <array>
#include <utility>

namespace tavrin {

namespace {

const std::array<std::pair<ClaudeSession::Status, QLatin1StringView>, 4> statusTexts{{
    {ClaudeSession::Status::Waiting, QLatin1StringView("waiting")},
    {ClaudeSession::Status::Busy, QLatin1StringView("busy")},
    {ClaudeSession::Status::Idle, QLatin1StringView("idle")},
    {ClaudeSession::Status::Unknown, QLatin1StringView("unknown")},
}};

} // namespace

QString ClaudeSession::id() const
{
    return sessionId.isEmpty() ? QStringLiteral("pid-") + QString::number(pid) : sessionId;
}

QString ClaudeSession::statusText(Status status)
{
    for (const auto& [value, text] : statusTexts) {
        if (value == status)
            return text;
    }
    return QStringLiteral("unknown");
}

ClaudeSession::Status ClaudeSession::statusOf(const QString& text)
{
    // The comparison is exact, case included: "busy" gives Busy, while "Busy" or an empty text
    // matches no row and ends as Unknown.
    for (const auto& [value, name] : statusTexts) {
        if (text == name)
            return value;
    }
    return Status::Unknown;
}

} // namespace tavrin
