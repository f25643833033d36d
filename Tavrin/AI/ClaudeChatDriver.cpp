/*
 * Sends each chat message as one run without tools and carries the conversation on through the
 * session id that the run returns. The id is read and stored under the lock, but the lock is not
 * held during the run, so sessionId() and reset() need not wait for it.
 */
#include "Tavrin/AI/ClaudeChatDriver.h"

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "common/Cancelled.h"

namespace tavrin {

ClaudeChatDriver::ClaudeChatDriver(QString claudePath, QString model, QString systemTurn,
                                   std::optional<QString> sessionId, int timeoutSeconds)
    : m_claudePath(std::move(claudePath)),
      m_model(std::move(model)),
      m_systemTurn(std::move(systemTurn)),
      m_timeoutSeconds(timeoutSeconds),
      m_sessionId(std::move(sessionId))
{
}

QString ClaudeChatDriver::send(const QString& message, std::stop_token stop)
{
    ClaudeCodeCLI::Request request;
    request.prompt = message;
    request.model = m_model;
    request.systemPrompt = m_systemTurn;
    request.tools = ClaudeCodeCLI::Tools::none;
    request.cwd = ClaudeCodeCLI::workFolder();
    request.resume = sessionId();
    // Matters on the first turn: with no id to resume, the run would otherwise keep no session for
    // the second turn.
    request.persist = true;
    request.timeoutSeconds = m_timeoutSeconds;
    try {
        const auto response = ClaudeCodeCLI::run(request, m_claudePath, {}, std::move(stop));
        std::lock_guard lock(m_mutex);
        if (response.sessionId)
            m_sessionId = response.sessionId;
        return response.text;
    } catch (const ClaudeCodeCLI::CLIError& error) {
        // The lock taken in the try block is released before a handler runs, so reset() can lock
        // the mutex again.
        if (error.kind() != ClaudeCodeCLI::CLIError::Kind::timeout)
            reset();
        throw;
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        reset();
        throw;
    }
}

void ClaudeChatDriver::reset()
{
    std::lock_guard lock(m_mutex);
    m_sessionId.reset();
}

std::optional<QString> ClaudeChatDriver::sessionId() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionId;
}

} // namespace tavrin
