#pragma once

// One assistant-chat conversation over Claude Code: every message is one run that resumes
// the previous turn's session, so the tool keeps the memory.

#include "Tavrin/AI/AIProvider.h"

#include <QString>

#include <mutex>
#include <optional>

namespace tavrin {

class ClaudeChatDriver : public RovivoChatDriver {
public:
    ClaudeChatDriver(QString claudePath, QString model, QString systemTurn,
                     std::optional<QString> sessionId = std::nullopt, int timeoutSeconds = 600);

    // A time-out or cancellation keeps the session; any other failure forgets it, so that the
    // next turn starts a new conversation.
    QString send(const QString& message, std::stop_token stop) override;
    // Forgets the session.
    void reset() override;

    std::optional<QString> sessionId() const;

private:
    const QString m_claudePath;
    const QString m_model;
    const QString m_systemTurn;
    const int m_timeoutSeconds;
    mutable std::mutex m_mutex; // guards m_sessionId
    std::optional<QString> m_sessionId;
};

} // namespace tavrin
