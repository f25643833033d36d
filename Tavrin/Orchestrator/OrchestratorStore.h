#pragma once

// The store's side of the orchestrator: questions to it, each one Claude Code run in its
// folder that continues the conversation and carries a fresh description of the other
// sessions (read afresh into the store before each question); messages to other sessions, each delivered by a short
// messenger run; and opening it as a full session. GUI thread only; the runs and file work go to the I/O pool.

#include "Tavrin/Orchestrator/OrchestratorTurn.h"
#include "Tavrin/Orchestrator/SessionSend.h"
#include "Tavrin/Usage/ClaudeSession.h"
#include "Tavrin/Usage/SessionPeek.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <stop_token>
#include <vector>

namespace tavrin {

class UsageStore;
class WibbeltStore;

class OrchestratorStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrchestratorStore)

public:
    // The running sessions and their peeks are `usage`'s, which the assembly hands in and which
    // outlives the slice.
    OrchestratorStore(WibbeltStore& store, UsageStore& usage);
    // Ends the runs under way; their outcome is dropped.
    ~OrchestratorStore() override;

    const std::vector<OrchestratorTurn>& orchestratorTurns() const { return m_turns; }
    bool orchestratorBusy() const { return m_busy; }
    UsageStore& usage() const { return m_usage; }
    const std::optional<QString>& orchestratorSessionId() const { return m_sessionId; }
    const QHash<QString, SessionSend>& sessionSends() const { return m_sends; }
    // The record of the last message to the session with this key; none before the first.
    std::optional<SessionSend> sessionSend(const QString& key) const;

    QCoro::Task<> askOrchestrator(QString question);
    QCoro::Task<> sendToSession(ClaudeSession session, QString text);
    // Forgets the turns and the conversation; refused while a question runs.
    void newConversation();
    // Opens the orchestrator as a full session; whether it opened.
    QCoro::Task<bool> open();

Q_SIGNALS:
    // The turns, the busy flag or the conversation id changed.
    void conversationChanged();
    // sessionSends() changed.
    void sendsChanged();

private:
    QCoro::Task<> answer(QString question);
    // The context block about every session but the orchestrator's own, from the store.
    QString contextOfOthers() const;
    // The name of the watched project whose folder holds the session's folder.
    std::optional<QString> projectOf(const ClaudeSession& session) const;
    void finishTurn(std::size_t position, QString answer, bool failed);
    void setBusy(bool busy);
    // Changes the session's send record, unless it was removed meanwhile.
    void updateSend(const QString& key, SessionSend::State state);

    WibbeltStore& m_store;
    // The running sessions and their peeks are the usage slice's.
    UsageStore& m_usage;
    std::vector<OrchestratorTurn> m_turns;
    bool m_busy = false;
    std::optional<QString> m_sessionId;
    QHash<QString, SessionSend> m_sends;
    std::stop_source m_stop;
};

} // namespace tavrin
