#pragma once

// The usage slice: the agents' limits with the limit pipeline that watches them (LimitWatch,
// the probe, the warnings), Claude Code's token use and history, and the running Claude Code
// sessions with the peek at each one's transcript. Each area has its signal, emitted once per
// write that changed it. Runs on the GUI thread; engines run on the I/O pool.

#include "Tavrin/Usage/SessionSender.h"
#include "Tavrin/Usage/UsageFacts.h"
#include "Tavrin/Usage/UsageRequests.h"
#include "Tavrin/Usage/UsageState.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace tavrin {

class LimitProbe;
class LimitWarnings;
class LimitWatch;
class NotificationCenter;
class TokenRefresh;
class WibbeltStore;

class UsageStore final : public QObject, public UsageRequests {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UsageStore)

public:
    using Clock = std::function<QDateTime()>;

    // Adds its start-up steps to `store`: the save-and-pause signals before the configuration,
    // the token reader last.
    explicit UsageStore(WibbeltStore& store, QObject* parent = nullptr);
    ~UsageStore() override;

    WibbeltStore& store() const { return m_store; }
    const UsageState& state() const { return m_state; }
    // Writing a value equal to the current one signals nothing.
    template <typename T>
    void set(T UsageState::*field, T value)
    {
        if (m_state.*field == value)
            return;
        m_state.*field = std::move(value);
        announce(&(m_state.*field));
    }

    // Reads what Claude Code appended to its transcripts into claudeTokens, then starts
    // refreshClaudeHistory; a call while one runs returns at once.
    QCoro::Task<> refreshClaudeTokens(QDateTime now);
    // Starts bringing claudeTokenHistory up to date (claudeHistoryBuilding while it runs) and
    // returns at once; a call while an update runs does nothing.
    void refreshClaudeHistory(QDateTime now);
    // Reads both agents' limits into claudeLimits and codexLimits and runs each tool's limit
    // pipeline (LimitWatch); Codex is read at most every five minutes unless `force`.
    QCoro::Task<> refreshClaudeLimits(QDateTime now, bool force) override;
    // The limits, forced, then the token use.
    QCoro::Task<> refreshClaudeLimitsAndTokens();
    LimitWatch& limitWatch() { return *m_limitWatch; }
    const LimitWatch& limitWatch() const { return *m_limitWatch; }
    // The probe a limit refresh starts when the Claude readings are stale.
    LimitProbe& limitProbe() { return *m_limitProbe; }
    // The warning stages, once installNotifications() has run.
    LimitWarnings* limitWarnings() const { return m_limitWarnings.get(); }
    // Makes the limit pipeline's notices post through `notifications` (which must outlive the
    // slice), with its early warnings, week outlooks and alerts.
    void installNotifications(NotificationCenter& notifications, Clock clock);

    // The running Claude Code sessions, read again from their session files (a small folder,
    // read in place).
    void refreshClaudeSessions() override;
    // The sessions that have waited for the user at least `minutes` at `now`, in order.
    std::vector<ClaudeSession> sessionsWaiting(double minutes, const QDateTime& now) const;
    // Reads the transcript peeks of every running session, or of one, on the I/O pool; a
    // session without a transcript has no peek.
    QCoro::Task<> refreshSessionPeeks();
    QCoro::Task<> refreshSessionPeek(ClaudeSession session);

    // What the orchestrator tells the session views, filled by it (SessionSender).
    void setSessionSender(SessionSender sender) { m_sender = std::move(sender); }
    const SessionSender& sessionSender() const { return m_sender; }

Q_SIGNALS:
    // The limits, pause signals or early resets.
    void limitsChanged();
    // The token use, its history or whether the history is being built.
    void tokensChanged();
    // The running sessions or their peeks.
    void sessionsChanged();

private:
    void announce(const void* field);
    TokenRefresh& tokens();

    WibbeltStore& m_store;
    UsageState m_state;
    std::unique_ptr<TokenRefresh> m_tokens;
    std::unique_ptr<LimitWatch> m_limitWatch;
    // What the other features read of it through the read model.
    UsageFacts m_facts{*this};
    std::unique_ptr<LimitProbe> m_limitProbe;
    std::unique_ptr<LimitWarnings> m_limitWarnings;
    SessionSender m_sender;
};

} // namespace tavrin
