#pragma once

// A chat held open as one session of an Agent Client Protocol agent: the agent remembers the
// conversation, so a turn sends only the new message; the first one carries the system turn.
// A failed turn forgets the session (the bridge has dropped its agent client by then), so the
// next turn opens a new one.

#include "Tavrin/AI/AIProvider.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>

namespace tavrin {

class ACPBridge;

class ACPChatDriver final : public RovivoChatDriver {
public:
    static constexpr int turnTimeoutSeconds = 600;

    ACPChatDriver(std::shared_ptr<ACPBridge> bridge, QString model, QString systemTurn);

    QString send(const QString& message, std::stop_token stop) override;
    void reset() override;
    bool bootstrapped() const;
    std::optional<QString> sessionId() const;

private:
    const std::shared_ptr<ACPBridge> m_bridge;
    const QString m_model;
    const QString m_systemTurn;
    mutable std::mutex m_mutex; // guards the two below; never held across the bridge's calls
    std::optional<QString> m_sessionId;
    bool m_bootstrapped = false;
};

} // namespace tavrin
