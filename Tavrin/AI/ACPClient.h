#pragma once

// Drives one coding agent that speaks the Agent Client Protocol: JSON-RPC 2.0, one JSON object
// per line over the agent's standard input and output. Starts the agent, performs the
// handshake, opens sessions, sends prompts and gathers their streamed answers, and answers
// the agent's own requests (file reads inside the session's folder, writes below a write root,
// tool permissions).
//
// Blocking and thread-safe: every operation may be called from any worker thread, several at
// once. Each prompt collects its answer under its own session id, and prompts on one session
// take turns, so concurrent prompts (chat and analyses share one agent) never lose an answer.
// When the agent exits, every request still waiting fails at once with `agentDied`.
//
// The agent's reader only queues what arrives. The threads waiting for answers take turns at
// dispatching the queue: one at a time parses it, hands answers to their waiters and answers
// the agent's own requests. So a large answer to the agent never stops its output from being
// read, and no write happens under a lock that the reader or the dispatcher needs.

#include "Tavrin/AI/ACPError.h"
#include "Tavrin/AI/ACPMessageReader.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace tavrin {

class ACPAgentProcess;

class ACPClient final {
public:
    using ProgressHandler = std::function<void(const QString&)>;
    using Clock = std::chrono::steady_clock;

    struct TimeLimits {
        // The handshake, session set-up and liveness requests.
        std::chrono::milliseconds handshake = std::chrono::seconds(60);
        // The wait for the pipe of a notification, such as the cancel notice after a stopped
        // prompt: a stop must end the prompt within 2 s.
        std::chrono::milliseconds notification = std::chrono::milliseconds(500);
    };

    ACPClient();
    explicit ACPClient(TimeLimits limits);
    ACPClient(const ACPClient&) = delete;
    ACPClient& operator=(const ACPClient&) = delete;
    // Ends the agent process.
    ~ACPClient();

    // The only folder below which the agent may write files and run edits or commands;
    // absent (the default) = reads only.
    void setWriteRoot(std::optional<QString> root);
    // Receives every progress line; called on a thread waiting for an answer, must not block.
    void setProgressHandler(ProgressHandler handler);

    // Starts the agent (absolute path) and performs the "initialize" handshake.
    void start(const QString& command, const QStringList& args);
    // Opens a session in `cwd` (the home folder when absent) and sets its model when given. The
    // agent's file reads in the session stay inside `cwd`; a session without one reads no file.
    QString newSession(const std::optional<QString>& cwd, const std::optional<QString>& model);
    // Sends one prompt in an open session and returns the whole streamed answer.
    // A stop request cancels the prompt on the agent and throws Cancelled.
    QString promptIn(const QString& sessionId, const QString& text, int timeoutSeconds, std::stop_token stop = {});
    // Sends one request and returns its result object (empty when the result is no object).
    QJsonObject request(const QString& method, const QJsonObject& params, int timeoutSeconds,
                        std::stop_token stop = {});
    // Sends a notification; a message that cannot be written in time is dropped.
    void notify(const QString& method, const QJsonObject& params);
    // Liveness check: a "session/new" in the home folder must be answered.
    void ping();
    // Whether the agent still runs and takes messages; a stop that broke off a write ends it.
    bool isUsable() const;

private:
    struct Waiter;
    struct Collector;

    // When a waiting thread gives up, and so how long it may dispatch and write.
    struct Budget {
        Clock::time_point deadline;
        std::stop_token stop;
    };

    QJsonObject requestUntil(const QString& method, const QJsonObject& params, Clock::time_point deadline,
                             const std::stop_token& stop);
    [[noreturn]] static void throwWhyUnanswered(const Budget& budget);
    void awaitAnswer(const std::shared_ptr<Waiter>& waiter, qint64 id, const Budget& budget);
    bool hasWorkToDispatch() const;
    bool dispatch(const QByteArray& bytes, const Budget& budget);
    void queueBytes(const QByteArray& bytes);
    void outputEnded();
    void failEveryWaiter();
    void route(const QJsonObject& message, const Budget& budget);
    void routeResponse(const QJsonObject& message);
    void collect(const QJsonObject& message);
    void respond(const QJsonValue& id, const QString& method, const QJsonObject& params, const Budget& budget);
    void sendResult(const QJsonValue& id, const QJsonObject& result, const Budget& budget);
    void sendError(const QJsonValue& id, int code, const QString& message, const Budget& budget);
    bool writeMessage(const QJsonObject& message, const Budget& budget);
    void claimSession(const QString& sessionId, Clock::time_point deadline, const std::stop_token& stop);
    QString releaseSession(const QString& sessionId);

    const TimeLimits m_limits;
    std::unique_ptr<ACPAgentProcess> m_process;
    ACPMessageReader m_reader; // touched only by the thread dispatching

    mutable std::mutex m_mutex; // guards everything below; never held over a write or a parse
    std::condition_variable_any m_changed;
    QByteArray m_inbox; // read from the agent, not yet dispatched
    bool m_outputEnded = false;
    bool m_dispatching = false;
    bool m_linesLeft = false; // a dispatcher whose wait ended left complete lines in m_reader
    bool m_endDispatched = false; // every waiter has been told that the agent died
    qint64 m_nextId = 1;
    std::map<qint64, std::shared_ptr<Waiter>> m_pending;
    QHash<QString, std::shared_ptr<Collector>> m_collectors;
    ProgressHandler m_progressHandler;
    std::optional<QString> m_writeRoot;
    // The folder each session was started for, by session id.
    QHash<QString, QString> m_sessionFolders;
};

} // namespace tavrin
