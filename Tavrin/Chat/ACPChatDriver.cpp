/*
 * Each turn reuses the held session or opens one, sends its text through the bridge and then
 * records the outcome under the mutex.
 */
#include "Tavrin/Chat/ACPChatDriver.h"

#include "Tavrin/AI/ACPBridge.h"

namespace tavrin {

ACPChatDriver::ACPChatDriver(std::shared_ptr<ACPBridge> bridge, QString model, QString systemTurn)
    : m_bridge(std::move(bridge)), m_model(std::move(model)), m_systemTurn(std::move(systemTurn))
{
}

QString ACPChatDriver::send(const QString& message, std::stop_token stop)
{
    std::optional<QString> session = sessionId();
    if (!session) {
        session = m_bridge->chatNewSession(m_model);
        // Locked only for the assignment: sessionId() and bootstrapped() take the same
        // non-recursive mutex, so neither may be called while it is held.
        const std::lock_guard lock(m_mutex);
        m_sessionId = session;
    }
    const QString text = bootstrapped()
        ? message
        : m_systemTurn + QStringLiteral("\n\n---\n\nThe user’s first message:\n") + message;
    try {
        const QString answer = m_bridge->chatPrompt(*session, text, turnTimeoutSeconds, stop);
        const std::lock_guard lock(m_mutex);
        // Set only once an answer is there, so a first turn that fails or is cancelled sends the
        // system turn again.
        m_bootstrapped = true;
        return answer;
    } catch (...) {
        const std::lock_guard lock(m_mutex);
        m_sessionId.reset();
        throw;
    }
}

void ACPChatDriver::reset()
{
    const std::lock_guard lock(m_mutex);
    m_sessionId.reset();
    m_bootstrapped = false;
}

bool ACPChatDriver::bootstrapped() const
{
    const std::lock_guard lock(m_mutex);
    return m_bootstrapped;
}

std::optional<QString> ACPChatDriver::sessionId() const
{
    const std::lock_guard lock(m_mutex);
    return m_sessionId;
}

} // namespace tavrin
