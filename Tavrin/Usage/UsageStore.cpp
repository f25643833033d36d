#include "Tavrin/Usage/UsageStore.h"

#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/ClaudeSessions.h"
#include "Tavrin/Usage/CodexLimits.h"
#include "Tavrin/Usage/LimitProbe.h"
#include "Tavrin/Usage/LimitWarnings.h"
#include "Tavrin/Usage/LimitWatch.h"
#include "Tavrin/Usage/SessionPeekReader.h"
#include "Tavrin/Usage/TokenRefresh.h"
#include "Tavrin/Usage/TranscriptFiles.h"
#include "common/RunOnIoPool.h"

#include <QCoreApplication>
#include <QPointer>

namespace tavrin {

UsageStore::UsageStore(WibbeltStore& store, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_limitWatch(std::make_unique<LimitWatch>(*this)),
      m_limitProbe(std::make_unique<LimitProbe>(*this))
{
    // A stale reading is worth a probe only while Claude Code sessions run.
    m_limitProbe->setSessionsRunning([this] { return !m_state.claudeSessions.empty(); });
    // The program's store lives on past its quit, so the token history's last reads are written
    // as it quits, not when the history goes.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            if (m_tokens)
                m_tokens->saveHistory();
        });
    // The save-and-pause signals still running from an earlier session.
    store.startup().insertBefore(QStringLiteral("loadConfiguration"), QStringLiteral("loadPauseSignals"),
                                 [this]() -> QCoro::Task<> {
                                     m_limitWatch->pause().load(m_store.now());
                                     co_return;
                                 });
    // The token reader and the history: the first pass over a year of transcripts is long,
    // and nothing else waits for it.
    store.startup().append(QStringLiteral("refreshClaudeTokens"),
                           [this] { return refreshClaudeTokens(m_store.now()); });
    // Window shown or not, the minute tick reads the limits (and so runs their pipeline of
    // resets, samples, warnings, alerts and pauses), and on every fifth pass the token use.
    MinuteTick& tick = store.dailyCheck().minuteTick();
    tick.addStep(QStringLiteral("refreshClaudeLimits"), [this] { return refreshClaudeLimits(m_store.now(), false); });
    tick.addStep(
        QStringLiteral("refreshClaudeTokens"), [this] { return refreshClaudeTokens(m_store.now()); }, 5, false);
    ProjectReadModel& model = ProjectReadModel::forOwners(store);
    model.provide<UsageReading>(&m_facts);
    // The e-ink display counts the waiting sessions and shows the limits with their pace; the
    // keypad's keys list the sessions and open each by its id.
    model.provide<SessionLimitsReading>(&m_facts);
    // The panel's limit gauges and the help's tip on its quiet line read the stored limits.
    model.panel().limits.fill(
        [this](const QDateTime&) {
            return PanelLimits{m_state.claudeLimits, m_state.codexLimits};
        },
        [this](QObject* context, const PanelPart<PanelLimits>::Changed& changed) {
            connect(this, &UsageStore::limitsChanged, context, changed);
        });
}

UsageStore::~UsageStore()
{
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>()) {
        if (ProjectReadModel::find<UsageReading>(m_store) == &m_facts)
            model->provide<UsageReading>(nullptr);
        if (ProjectReadModel::find<SessionLimitsReading>(m_store) == &m_facts)
            model->provide<SessionLimitsReading>(nullptr);
        model->panel().limits.clear();
    }
}

void UsageStore::announce(const void* field)
{
    const UsageState& s = m_state;
    if (field == &s.claudeLimits || field == &s.codexLimits || field == &s.pauseSignals || field == &s.earlyResets)
        Q_EMIT limitsChanged();
    else if (field == &s.claudeTokens || field == &s.claudeTokenHistory || field == &s.claudeHistoryBuilding)
        Q_EMIT tokensChanged();
    else if (field == &s.claudeSessions || field == &s.sessionPeeks)
        Q_EMIT sessionsChanged();
    else
        Q_ASSERT_X(false, "UsageStore::announce", "state field without a signal");
}

void UsageStore::installNotifications(NotificationCenter& notifications, Clock clock)
{
    m_limitWatch->notices().install(notifications);
    // The warning stages join the limit pipeline once; later installs only move the notices.
    if (!m_limitWarnings)
        m_limitWarnings = std::make_unique<LimitWarnings>(*this, std::move(clock));
}

TokenRefresh& UsageStore::tokens()
{
    // Made on first use: the history file's name follows the bundle identifier, which the
    // program sets after the store exists.
    if (!m_tokens)
        m_tokens = std::make_unique<TokenRefresh>(transcripts::defaultRoot(),
                                                  ClaudeTokenHistory::Builder::defaultFile());
    return *m_tokens;
}

QCoro::Task<> UsageStore::refreshClaudeTokens(QDateTime now)
{
    return tokens().refresh(this, std::move(now));
}

void UsageStore::refreshClaudeHistory(QDateTime now)
{
    tokens().refreshHistory(this, std::move(now));
}

QCoro::Task<> UsageStore::refreshClaudeLimits(QDateTime now, bool force)
{
    QPointer self(this);
    co_await m_limitWatch->refresh(now, force);
    if (self)
        m_limitProbe->startAfterRefresh(now);
}

QCoro::Task<> UsageStore::refreshClaudeLimitsAndTokens()
{
    QPointer self(this);
    co_await refreshClaudeLimits(m_store.now(), true);
    if (self)
        co_await refreshClaudeTokens(m_store.now());
}

void UsageStore::refreshClaudeSessions()
{
    set(&UsageState::claudeSessions, ClaudeSessions::load(ClaudeSessions::defaultDir()));
}

std::vector<ClaudeSession> UsageStore::sessionsWaiting(double minutes, const QDateTime& now) const
{
    return ClaudeSessions::waitingFor(m_state.claudeSessions, minutes, now);
}

QCoro::Task<> UsageStore::refreshSessionPeeks()
{
    QPointer self(this);
    const std::function<QHash<QString, SessionPeek>()> reading = [sessions = m_state.claudeSessions,
                                                                  root = SessionPeekReader::projectsRoot()] {
        return SessionPeekReader::peekAll(sessions, root);
    };
    QHash<QString, SessionPeek> peeks = co_await runOnIoPool(reading);
    if (self)
        set(&UsageState::sessionPeeks, std::move(peeks));
}

QCoro::Task<> UsageStore::refreshSessionPeek(ClaudeSession session)
{
    QPointer self(this);
    const std::function<std::optional<SessionPeek>()> reading = [session, root = SessionPeekReader::projectsRoot()] {
        return SessionPeekReader::peek(session.cwd, session.sessionId, root);
    };
    std::optional<SessionPeek> peek = co_await runOnIoPool(reading);
    if (!self)
        co_return;
    QHash<QString, SessionPeek> peeks = m_state.sessionPeeks;
    if (peek)
        peeks.insert(session.id(), *peek);
    else
        peeks.remove(session.id());
    set(&UsageState::sessionPeeks, std::move(peeks));
}

} // namespace tavrin
