#pragma once

// Drives one coding agent that speaks the Agent Client Protocol: JSON-RPC 2.0, one JSON object
// per line over the agent's standard input and output. Starts the agent, performs the
// handshake, opens sessions, sends prompts and gathers their streamed answers, and answers
// the agent's own requests (file reads, writes below a write root, tool permissions).
//
// Blocking and thread-safe: every operation may be called from any worker thread, several at
// once. Each prompt collects its answer under its own session id, and prompts on one session
// take turns, so concurrent prompts (chat and analyses share one agent) never lose an answer.
// When the agent exits, every request still waiting fails at once with `agentDied`.

#include "Tavrin/AI/ACPError.h"

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

namespace tavrin {

class ACPAgentProcess;

class ACPClient {
public:
    using ProgressHandler = std::function<void(const QString&)>;

    ACPClient();
    ACPClient(const ACPClient&) = delete;
    ACPClient& operator=(const ACPClient&) = delete;
    // Ends the agent process.
    ~ACPClient();

    // The only folder below which the agent may write files and run edits or commands;
    // absent (the default) = reads only.
    void setWriteRoot(std::optional<QString> root);
    // Receives every progress line; called on the reading thread and must not block.
    void setProgressHandler(ProgressHandler handler);

    // Starts the agent (absolute path) and performs the "initialize" handshake.
    void start(const QString& command, const QStringList& args);
    // Opens a session in `cwd` (the home folder when absent) and sets its model when given.
    QString newSession(const std::optional<QString>& cwd, const std::optional<QString>& model);
    // Sends one prompt in an open session and returns the whole streamed answer.
    // A stop request cancels the prompt on the agent and throws Cancelled.
    QString promptIn(const QString& sessionId, const QString& text, int timeoutSeconds, std::stop_token stop = {});
    // Sends one request and returns its result object (empty when the result is no object).
    QJsonObject request(const QString& method, const QJsonObject& params, int timeoutSeconds,
                        std::stop_token stop = {});
    // Sends a notification; a message that cannot be written is dropped.
    void notify(const QString& method, const QJsonObject& params);
    // Liveness check: a "session/new" in the home folder must be answered.
    void ping();

    // The short progress line of one agent notification, if it yields one.
    static std::optional<QString> progressLine(const QJsonObject& message);
    // Whether `path` lies at or below `root`, after standardising both (no symbolic links resolved).
    static bool isUnder(const QString& path, const QString& root);
    // The "result" of an answer to "session/request_permission" under the given write root.
    static QJsonObject permissionAnswer(const QJsonObject& params, const std::optional<QString>& writeRoot);

private:
    struct Waiter;
    struct Collector;

    void ingest(const QByteArray& bytes);
    void agentEnded();
    void route(const QJsonObject& message);
    void routeResponse(const QJsonObject& message);
    void collect(const QJsonObject& message);
    void respond(const QJsonValue& id, const QString& method, const QJsonObject& params);
    void sendResult(const QJsonValue& id, const QJsonObject& result);
    void sendError(const QJsonValue& id, int code, const QString& message);
    bool writeMessage(const QJsonObject& message);
    void claimSession(const QString& sessionId, std::chrono::steady_clock::time_point deadline,
                      const std::stop_token& stop);
    QString releaseSession(const QString& sessionId);

    std::unique_ptr<ACPAgentProcess> m_process;

    std::mutex m_mutex; // guards everything below
    std::condition_variable_any m_changed;
    bool m_agentGone = false;
    qint64 m_nextId = 1;
    QByteArray m_buffer;
    std::map<qint64, std::shared_ptr<Waiter>> m_pending;
    QHash<QString, std::shared_ptr<Collector>> m_collectors;
    ProgressHandler m_progressHandler;
    std::optional<QString> m_writeRoot;
};

} // namespace tavrin
