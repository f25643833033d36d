/*
 * Runs the orchestrator's questions, the messages to other sessions and the opening of a full
 * session as coroutines that start on the GUI thread and do their blocking work on the I/O pool. A
 * question refreshes the usage store, builds the context, prepares the folder, runs Claude Code
 * and ends in finishTurn; a message becomes a record in m_sends that updateSend completes. m_busy
 * admits one question at a time, while messages are limited per session. Pool jobs work on copies,
 * and after a wait the coroutines check that the store still exists before they touch its members.
 */
#include "Tavrin/Orchestrator/OrchestratorStore.h"

#include "Tavrin/AI/ClaudeCodeCLI.h"
#include "Tavrin/Orchestrator/Orchestrator.h"
#include "Tavrin/Orchestrator/OrchestratorFileError.h"
#include "Tavrin/Orchestrator/OrchestratorLaunch.h"
#include "Tavrin/Orchestrator/OrchestratorLog.h"
#include "Tavrin/Orchestrator/OrchestratorRuns.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Cancelled.h"
#include "common/Locations.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QDir>
#include <QFile>
#include <QPointer>

namespace tavrin {

namespace {

// Used as the answer of a failed turn and as the reason of a failed send, so it has to read well
// after "Not sent: " too.
const QString notInstalled = QStringLiteral("Claude Code is not installed on this computer.");
const QString noAnswer = QStringLiteral("The Orchestrator did not answer: ");

// Writes the run's MCP configuration; the path when one was written.
std::optional<QString> writeRunConfig(const QString& path)
{
    // Nothing to configure and a file error both end in nullopt: the question still runs, just
    // without these servers, and the log tells the two cases apart.
    try {
        if (Orchestrator::writeMCPConfig(path, locations::homeDir() + QStringLiteral("/.claude.json")))
            return path;
        WibbeltLogger::write(
            lcOrchestrator(), QtWarningMsg,
            QStringLiteral("Orchestrator: neither brain nor brummholt in ~/.claude.json — runs without them"));
    } catch (const OrchestratorFileError& error) {
        WibbeltLogger::write(lcOrchestrator(), QtWarningMsg,
                             QStringLiteral("Orchestrator: MCP config not written (") + QString::fromUtf8(error.what())
                                 + QStringLiteral(") — runs without brain and brummholt"));
    }
    return std::nullopt;
}

} // namespace

OrchestratorStore::OrchestratorStore(WibbeltStore& store, UsageStore& usage) : m_store(store), m_usage(usage)
{
    // The usage's session views show its own session and its messages without knowing it.
    m_usage.setSessionSender({[this](const QString& sessionId) { return m_sends.contains(sessionId); },
                              [](const std::vector<ClaudeSession>& running) -> std::optional<QString> {
                                  // Worked out from the list the caller passes in, not from the
                                  // usage store's current state, so the answer fits the sessions
                                  // the caller is showing.
                                  const std::optional<ClaudeSession> own = Orchestrator::running(
                                      running, Orchestrator::folder());
                                  return own ? std::optional(own->id()) : std::nullopt;
                              },
                              [this] { return m_busy; },
                              [this](QObject* context, std::function<void()> changed) {
                                  // With `context` as the receiver, Qt drops the connection when
                                  // that object is destroyed.
                                  connect(this, &OrchestratorStore::conversationChanged, context, std::move(changed));
                              }});
}

OrchestratorStore::~OrchestratorStore()
{
    // The pool jobs hold tokens of this source, so the request reaches runs that outlive the
    // store.
    m_stop.request_stop();
    // The callbacks set in the constructor capture `this` and must not stay behind in the usage
    // store.
    m_usage.setSessionSender({});
}

void OrchestratorStore::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT conversationChanged();
}

void OrchestratorStore::newConversation()
{
    // A running question holds the position of its turn and will set m_sessionId when it ends;
    // clearing both under it would mix the old conversation into the new one.
    if (m_busy)
        return;
    m_turns.clear();
    // Without an id the next request has nothing to resume, which is what starts a new
    // conversation.
    m_sessionId.reset();
    Q_EMIT conversationChanged();
}

void OrchestratorStore::finishTurn(std::size_t position, QString answer, bool failed)
{
    if (position < m_turns.size()) {
        m_turns[position].answer = std::move(answer);
        m_turns[position].failed = failed;
    }
    // Set directly rather than through setBusy, so that the answer and the end of the busy state
    // reach listeners in one signal.
    m_busy = false;
    Q_EMIT conversationChanged();
}

QCoro::Task<> OrchestratorStore::askOrchestrator(QString question)
{
    // The parameter is taken by value because the coroutine frame must own it across the waits.
    const QString asked = question.trimmed(); // white space and line breaks
    if (asked.isEmpty() || m_busy)
        co_return;
    try {
        co_await answer(asked);
    } catch (const Cancelled&) {
        co_return; // the slice is going
    }
}

QCoro::Task<> OrchestratorStore::answer(QString question)
{
    const std::optional<QString> claude = ClaudeCodeCLI::discover();
    // This turn is complete at once; the busy flag is not touched.
    if (!claude) {
        m_turns.push_back({QUuid::createUuid(), question, notInstalled, true});
        Q_EMIT conversationChanged();
        co_return;
    }
    // Must come before the first co_await: control returns to the event loop there, and a second
    // question would otherwise get past the check in askOrchestrator.
    setBusy(true);
    QPointer self(this);
    m_usage.refreshClaudeSessions();
    co_await m_usage.refreshSessionPeeks();
    if (!self)
        co_return;
    // Built after the awaited refresh, so it describes the sessions as just read.
    const QString context = contextOfOthers();
    m_turns.push_back({QUuid::createUuid(), question, std::nullopt, false});
    // Stays valid across the waits, because the busy flag keeps out both newConversation and
    // further questions.
    const std::size_t position = m_turns.size() - 1;
    Q_EMIT conversationChanged();

    const QString folder = Orchestrator::folder();
    const QString user = m_store.state().config.userNameOrAccount();
    // Turns a file error into text for the turn; an empty string means success.
    const std::function<QString()> prepare = [folder, user]() -> QString {
        try {
            Orchestrator::prepare(user, folder);
            return {};
        } catch (const OrchestratorFileError& error) {
            return QString::fromUtf8(error.what());
        }
    };
    const QString prepareError = co_await runOnIoPool(prepare);
    if (!self)
        co_return;
    if (!prepareError.isEmpty()) {
        finishTurn(position, noAnswer + prepareError, true);
        co_return;
    }

    // Takes the model and the conversation id on the GUI thread; the job sees this copy, not the
    // store.
    const ClaudeCodeCLI::Request base = OrchestratorRuns::questionRequest(
        context, question, user, m_store.state().config.claudeModelFast, m_sessionId, std::nullopt);
    const std::function<std::pair<std::optional<ClaudeCodeCLI::Response>, QString>()> run =
        [base, path = *claude,
         stop = m_stop.get_token()]() -> std::pair<std::optional<ClaudeCodeCLI::Response>, QString> {
        // The lambda's captures are const, so the configuration path goes into a copy.
        ClaudeCodeCLI::Request request = base;
        const QString configPath = Orchestrator::newMCPConfigFile();
        request.mcpConfig = writeRunConfig(configPath);
        std::pair<std::optional<ClaudeCodeCLI::Response>, QString> outcome;
        try {
            // Cancelled is caught apart from other errors and thrown on to askOrchestrator, so a
            // stopped run does not become a failed turn. The run's configuration file is removed
            // on both paths.
            outcome.first = ClaudeCodeCLI::run(request, path, {}, stop);
        } catch (const Cancelled&) {
            QFile::remove(configPath);
            throw;
        } catch (const std::exception& error) {
            outcome.second = QString::fromUtf8(error.what());
        }
        QFile::remove(configPath);
        return outcome;
    };
    const auto [response, failure] = co_await runOnIoPool(run);
    if (!self)
        co_return;
    if (!response) {
        finishTurn(position, noAnswer + failure, true);
        co_return;
    }
    // A response without an id leaves the previous one in place, and so does a failed run, so the
    // next question continues from the last known conversation. It is set before finishTurn, whose
    // signal also announces the id.
    if (response->sessionId)
        m_sessionId = response->sessionId;
    finishTurn(position, response->text, false);
}

std::optional<QString> OrchestratorStore::projectOf(const ClaudeSession& session) const
{
    const FolderCache* best = nullptr;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        const QString path = QDir::cleanPath(row.path);
        // The added slash keeps siblings apart: "/w/app" holds "/w/app/src" but not "/w/app2".
        const bool holds = session.cwd == path || session.cwd.startsWith(path + QLatin1Char('/'));
        // The longest path wins, so nested projects resolve to the inner one: with "/w" and
        // "/w/app", a session in "/w/app/src" belongs to "/w/app". Between equal paths the first
        // row stays.
        if (holds && (!best || path.size() > QDir::cleanPath(best->path).size()))
            best = &row;
    }
    return best ? std::optional(best->displayName) : std::nullopt;
}

QString OrchestratorStore::contextOfOthers() const
{
    const std::vector<ClaudeSession>& sessions = m_usage.state().claudeSessions;
    const QString folder = Orchestrator::folder();
    const std::optional<ClaudeSession> own = Orchestrator::running(sessions, folder);
    std::vector<ClaudeSession> others;
    QHash<QString, QString> projects;
    for (const ClaudeSession& session : sessions) {
        // Leaves out the orchestrator's own session by id, and also other sessions working in its
        // folder.
        if ((own && session.id() == own->id()) || Orchestrator::worksIn(session, folder))
            continue;
        others.push_back(session);
        if (const std::optional<QString> project = projectOf(session))
            projects.insert(session.id(), *project);
    }
    return Orchestrator::context(others, m_usage.state().sessionPeeks, projects, m_store.now());
}

std::optional<SessionSend> OrchestratorStore::sessionSend(const QString& key) const
{
    const auto found = m_sends.constFind(key);
    return found == m_sends.cend() ? std::nullopt : std::optional(*found);
}

void OrchestratorStore::updateSend(const QString& key, SessionSend::State state)
{
    const auto found = m_sends.find(key);
    // A result without a record is dropped silently.
    if (found == m_sends.end())
        return;
    found->state = std::move(state);
    Q_EMIT sendsChanged();
}

QCoro::Task<> OrchestratorStore::sendToSession(ClaudeSession session, QString text)
{
    const QString message = text.trimmed();
    const QString key = session.id();
    if (message.isEmpty() || session.socket.isEmpty())
        co_return;
    // One message at a time per session; a finished or failed record does not block and is
    // replaced by the next send. Other sessions are not held up.
    if (const auto found = m_sends.constFind(key);
        found != m_sends.cend() && found->state.kind == SessionSend::State::Kind::sending)
        co_return;
    const std::optional<QString> claude = ClaudeCodeCLI::discover();
    if (!claude) {
        m_sends.insert(key, {message, m_store.now(), SessionSend::State::failed(notInstalled)});
        Q_EMIT sendsChanged();
        co_return;
    }
    // The empty state is the default one, `sending`. It is stored before the wait, so the check
    // above already sees it.
    m_sends.insert(key, {message, m_store.now(), {}});
    Q_EMIT sendsChanged();

    QPointer self(this);
    const ClaudeCodeCLI::Request request = OrchestratorRuns::sendRequest(message, session);
    const std::function<SessionSend::State()> deliver = [request, session, message, path = *claude,
                                                         user = m_store.state().config.userNameOrAccount(),
                                                         stop = m_stop.get_token()]() -> SessionSend::State {
        try {
            Orchestrator::prepare(user);
            // The same trimmed message went into the request, which deliveryState's exact
            // comparison needs.
            return OrchestratorRuns::deliveryState(ClaudeCodeCLI::run(request, path, {}, stop), message, session);
        } catch (const Cancelled&) {
            // Passed on so that a stopped run is not recorded as a failed send.
            throw;
        } catch (const std::exception& error) {
            return SessionSend::State::failed(QString::fromUtf8(error.what()));
        }
    };
    try {
        SessionSend::State state = co_await runOnIoPool(deliver);
        if (self)
            updateSend(key, std::move(state));
    } catch (const Cancelled&) {
        co_return; // the slice is going
    }
}

QCoro::Task<bool> OrchestratorStore::open()
{
    QPointer self(this);
    const std::function<OrchestratorLaunch::Started()> start = [user = m_store.state().config.userNameOrAccount()] {
        return OrchestratorLaunch::start(user);
    };
    const OrchestratorLaunch::Started started = co_await runOnIoPool(start);
    if (!self)
        co_return false;
    // A link takes precedence over a script; with neither, the result is false.
    if (started.link)
        co_return m_store.desktop().openLink(*started.link);
    co_return started.script&& m_store.desktop().runInTerminal(*started.script);
}

} // namespace tavrin
