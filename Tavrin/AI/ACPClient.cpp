/*
 * Exchanges JSON-RPC messages, one per line, with an agent process. The reader thread only queues
 * bytes; whichever thread is waiting for an answer takes the dispatcher role in awaitAnswer(),
 * parses the lines and routes them. Responses complete a Waiter in m_pending, text chunks go to
 * the Collector of their session, and the agent's own requests are answered on the spot. m_mutex
 * guards this shared state and m_changed wakes the waiting threads. start() must come before any
 * request, and a prompt runs claimSession(), requestUntil() and releaseSession() in that order.
 */
#include "Tavrin/AI/ACPClient.h"

#include "Tavrin/AI/ACPAgentProcess.h"
#include "Tavrin/AI/ACPFence.h"
#include "Tavrin/AI/ACPMessages.h"
#include "Tavrin/AI/AILog.h"
#include "common/Cancelled.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "common/SecretMask.h"
#include "common/Text.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

#include <chrono>
#include <exception>
#include <utility>
#include <vector>

namespace tavrin {

namespace {

using Clock = std::chrono::steady_clock;

// The first code is recognised in the agent's answers; the other two are sent to it.
constexpr int authRequiredCode = -32000;
constexpr int methodDeniedCode = -32601;
constexpr int badParamsCode = -32602;

const QString signInHint = QStringLiteral("ACP agent needs sign-in — run `jcode serve` once in Terminal");

// Any JSON value as compact text, for error and log messages.
QString render(const QJsonValue& value)
{
    return QString::fromUtf8(json::compact(value));
}

} // namespace

// Shared by the asking thread and m_pending. It is filled under m_mutex and leaves m_pending in
// the same step, so once `done` is seen, requestUntil() can read the rest without the lock.
struct ACPClient::Waiter {
    bool done = false;
    QJsonObject result;
    std::exception_ptr error;
};

// The text chunks of the one prompt running in a session, in order of arrival.
struct ACPClient::Collector {
    QStringList pieces;
};

ACPClient::ACPClient() : ACPClient(TimeLimits{})
{
}

ACPClient::ACPClient(TimeLimits limits) : m_limits(limits)
{
}

ACPClient::~ACPClient()
{
    m_process.reset(); // releases its writers, ends the agent and joins the reader before the state goes
}

void ACPClient::setWriteRoot(std::optional<QString> root)
{
    // With no root set, respond() refuses every write request.
    std::lock_guard lock(m_mutex);
    m_writeRoot = std::move(root);
}

void ACPClient::setProgressHandler(ProgressHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_progressHandler = std::move(handler);
}

void ACPClient::start(const QString& command, const QStringList& args)
{
    auto process = std::make_unique<ACPAgentProcess>();
    process->start(
        command, args, [this](const QByteArray& bytes) { queueBytes(bytes); }, [this] { outputEnded(); });
    {
        // Stored only after a successful launch; until then requests fail with agentDied. The
        // reader may already be queueing bytes, which does not need m_process.
        std::lock_guard lock(m_mutex);
        m_process = std::move(process);
    }
    // Offers the agent reading but not writing. A write request that comes anyway is still checked
    // against the write root in respond().
    const QJsonObject params{
        {QStringLiteral("protocolVersion"), 1},
        {QStringLiteral("clientCapabilities"),
         QJsonObject{{QStringLiteral("fs"),
                      QJsonObject{{QStringLiteral("readTextFile"), true}, {QStringLiteral("writeTextFile"), false}}}}},
        {QStringLiteral("clientInfo"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("Wibbelt")},
                     {QStringLiteral("version"), QStringLiteral("1.0")}}},
    };
    requestUntil(QStringLiteral("initialize"), params, Clock::now() + m_limits.handshake, {});
}

QString ACPClient::newSession(const std::optional<QString>& cwd, const std::optional<QString>& model)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_process || m_outputEnded)
            throw ACPError::agentDied();
    }
    // Catches an agent that has ended before the end of its output was reported.
    if (!m_process->isRunning())
        throw ACPError::agentDied();
    const QJsonObject result = requestUntil(
        QStringLiteral("session/new"),
        {{QStringLiteral("cwd"), cwd.value_or(locations::homeDir())}, {QStringLiteral("mcpServers"), QJsonArray()}},
        Clock::now() + m_limits.handshake, {});
    const QJsonValue sessionId = result.value(QLatin1String("sessionId"));
    if (!sessionId.isString())
        throw ACPError::rpc(QStringLiteral("session/new ohne sessionId: ") + render(result));
    // A session without `cwd` runs in the home folder but gets no entry here, so respond() denies
    // its file reads.
    if (cwd) {
        // The agent reads inside the folder its session was started for, nowhere else.
        std::lock_guard lock(m_mutex);
        m_sessionFolders.insert(sessionId.toString(), *cwd);
    }
    if (model && !model->isEmpty()) {
        // An agent that rejects the model, or does not answer in time, costs only a warning: the
        // session is already open and remains usable with the default model.
        try {
            requestUntil(QStringLiteral("session/set_config_option"),
                         {{QStringLiteral("sessionId"), sessionId},
                          {QStringLiteral("configId"), QStringLiteral("model")},
                          {QStringLiteral("value"), *model}},
                         Clock::now() + m_limits.handshake, {});
        } catch (const ACPError& error) {
            qCWarning(lcAi).noquote() << QStringLiteral("ACP: model '") + *model
                    + QStringLiteral("' could not be set — using the agent default (") + QString::fromUtf8(error.what())
                    + QLatin1Char(')');
        }
    }
    return sessionId.toString();
}

QString ACPClient::promptIn(const QString& sessionId, const QString& text, int timeoutSeconds, std::stop_token stop)
{
    // One deadline covers both the wait for the session and the answer: of 300 s, a prompt that
    // queues for 100 s has 200 s left.
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
    claimSession(sessionId, deadline, stop);
    const QJsonObject params{
        {QStringLiteral("sessionId"), sessionId},
        {QStringLiteral("prompt"),
         QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                {QStringLiteral("text"), secretMask::masked(text)}}}},
    };
    QJsonObject result;
    try {
        result = requestUntil(QStringLiteral("session/prompt"), params, deadline, stop);
    } catch (...) {
        // Cancelled before the session is released; otherwise the next prompt could claim it first
        // and be hit by this cancel.
        notify(QStringLiteral("session/cancel"), {{QStringLiteral("sessionId"), sessionId}});
        releaseSession(sessionId);
        throw;
    }
    // Messages are routed one by one in the order written, so the chunks sent ahead of the
    // response are already collected here.
    const QString answer = releaseSession(sessionId);
    // This is an error placed inside the result; an error at the top level of the response has
    // already been thrown by requestUntil().
    const QJsonValue error = result.value(QLatin1String("error"));
    if (error.isObject())
        throw ACPError::rpc(render(error));
    if (answer.isEmpty())
        qCWarning(lcAi).noquote() << QStringLiteral("ACP: empty answer (session/prompt response: ") + render(result)
                + QLatin1Char(')');
    return answer;
}

void ACPClient::claimSession(const QString& sessionId, Clock::time_point deadline, const std::stop_token& stop)
{
    std::unique_lock lock(m_mutex);
    // One prompt per session at a time: its chunks carry only the session id.
    const bool free = m_changed.wait_until(lock, stop, deadline,
                                           [&] { return m_outputEnded || !m_collectors.contains(sessionId); });
    // Checked first because the wait also succeeds when the output ends, and `free` alone does not
    // mean that the session can be used.
    if (m_outputEnded)
        throw ACPError::agentDied();
    if (stop.stop_requested())
        throw Cancelled();
    if (!free)
        throw ACPError::timeout();
    // Inserted under the same lock that saw the session free, so two waiting threads cannot both
    // claim it.
    m_collectors.insert(sessionId, std::make_shared<Collector>());
}

QString ACPClient::releaseSession(const QString& sessionId)
{
    std::lock_guard lock(m_mutex);
    const auto collector = m_collectors.take(sessionId);
    // Wakes the threads in claimSession() that wait for this session.
    m_changed.notify_all();
    return collector ? collector->pieces.join(QString()) : QString();
}

QJsonObject ACPClient::request(const QString& method, const QJsonObject& params, int timeoutSeconds,
                               std::stop_token stop)
{
    return requestUntil(method, params, Clock::now() + std::chrono::seconds(timeoutSeconds), stop);
}

QJsonObject ACPClient::requestUntil(const QString& method, const QJsonObject& params, Clock::time_point deadline,
                                    const std::stop_token& stop)
{
    auto waiter = std::make_shared<Waiter>();
    qint64 id;
    {
        std::lock_guard lock(m_mutex);
        // Tested under the lock that also registers the waiter: one added after failEveryWaiter()
        // would have nobody left to complete it.
        if (!m_process || m_outputEnded)
            throw ACPError::agentDied();
        id = m_nextId++;
        // Registered before the write, because another thread may dispatch the answer before the
        // write returns.
        m_pending.emplace(id, waiter);
    }
    const Budget budget{deadline, stop};
    const QJsonObject message{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                              {QStringLiteral("id"), id},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("params"), params}};
    if (!writeMessage(message, budget)) {
        {
            std::lock_guard lock(m_mutex);
            m_pending.erase(id);
        }
        throwWhyUnanswered(budget);
    }
    awaitAnswer(waiter, id, budget);
    if (waiter->error)
        std::rethrow_exception(waiter->error);
    return waiter->result;
}

// The order decides the error: a stop wins over a passed deadline, and only when neither applies
// is the agent taken for dead.
void ACPClient::throwWhyUnanswered(const Budget& budget)
{
    if (budget.stop.stop_requested())
        throw Cancelled();
    if (Clock::now() >= budget.deadline)
        throw ACPError::timeout();
    throw ACPError::agentDied();
}

// Waits for the answer to request `id`, dispatching the queue whenever no other thread does.
void ACPClient::awaitAnswer(const std::shared_ptr<Waiter>& waiter, qint64 id, const Budget& budget)
{
    std::unique_lock lock(m_mutex);
    while (!waiter->done) {
        if (budget.stop.stop_requested() || Clock::now() >= budget.deadline) {
            m_pending.erase(id); // a late answer finds nothing and is ignored
            lock.unlock();
            throwWhyUnanswered(budget);
        }
        // Either nothing has arrived or another thread is dispatching. Sleep until the own answer
        // is there or the dispatcher role is free with work to do.
        if (!hasWorkToDispatch()) {
            m_changed.wait_until(lock, budget.stop, budget.deadline,
                                 [&] { return waiter->done || hasWorkToDispatch(); });
            continue;
        }
        // Makes this thread the only user of m_reader while the lock is released, which also keeps
        // the bytes in order.
        m_dispatching = true;
        const QByteArray bytes = std::exchange(m_inbox, {});
        const bool ended = m_outputEnded; // end of file comes after the last byte
        lock.unlock();
        bool finished = false;
        // Runs on an exception too: it takes back the lock that the loop condition needs and gives
        // up the dispatcher role, so the other waiters do not hang.
        const auto handBack = qScopeGuard([&] {
            lock.lock();
            m_dispatching = false;
            // Example: of five lines, two were routed before this thread's deadline. The flag then
            // reports work although m_inbox is empty, and the next dispatcher routes the other
            // three.
            m_linesLeft = !finished;
            // The waiters fail only after the last line has been routed; an answer written just
            // before the agent ended still reaches its request.
            if (ended && finished)
                failEveryWaiter();
            m_changed.notify_all();
        });
        finished = dispatch(bytes, budget);
    }
}

bool ACPClient::hasWorkToDispatch() const
{
    // m_outputEnded stays set for good, so m_endDispatched is what keeps the end from being
    // dispatched again and again.
    return !m_dispatching && !m_endDispatched && (m_linesLeft || !m_inbox.isEmpty() || m_outputEnded);
}

// Parses the complete lines and routes each message, on the one dispatching thread. Stops
// early when the thread's own wait is over; the next dispatcher takes up the lines left.
bool ACPClient::dispatch(const QByteArray& bytes, const Budget& budget)
{
    // dropped() is a running count, so only its growth during this append is reported.
    const qint64 droppedBefore = m_reader.dropped();
    m_reader.append(bytes);
    if (m_reader.dropped() > droppedBefore)
        qCWarning(lcAi).noquote()
            << QStringLiteral("ACP: a message line longer than %1 MiB skipped").arg(ACPMessageReader::maxLine >> 20);
    while (m_reader.hasLine()) {
        // Checked before a line is taken, never after, so that a message removed from the reader
        // is also routed.
        if (budget.stop.stop_requested() || Clock::now() >= budget.deadline)
            return false;
        if (const auto message = m_reader.next())
            route(*message, budget);
    }
    return true;
}

void ACPClient::queueBytes(const QByteArray& bytes)
{
    // Runs on the reader thread and does no parsing, so a slow dispatcher does not hold up the
    // reading.
    std::lock_guard lock(m_mutex);
    m_inbox.append(bytes);
    m_changed.notify_all();
}

void ACPClient::outputEnded()
{
    std::lock_guard lock(m_mutex);
    // Only marks the end; the waiters are failed later by the dispatcher, after the remaining
    // lines.
    m_outputEnded = true;
    m_changed.notify_all();
}

// Called with m_mutex held, once everything the agent wrote has been dispatched.
void ACPClient::failEveryWaiter()
{
    m_endDispatched = true;
    for (auto& [id, waiter] : m_pending) {
        waiter->done = true;
        waiter->error = std::make_exception_ptr(ACPError::agentDied());
    }
    m_pending.clear();
}

void ACPClient::notify(const QString& method, const QJsonObject& params)
{
    // Carries no id, so no answer is awaited. It has a time limit of its own and no stop token,
    // because promptIn() calls it when its own deadline or stop may already have struck.
    writeMessage({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                  {QStringLiteral("method"), method},
                  {QStringLiteral("params"), params}},
                 {Clock::now() + m_limits.notification, {}});
}

void ACPClient::ping()
{
    // Opens a real session as the test and ignores its id; success means that the agent answered
    // without an error.
    requestUntil(QStringLiteral("session/new"),
                 {{QStringLiteral("cwd"), locations::homeDir()}, {QStringLiteral("mcpServers"), QJsonArray()}},
                 Clock::now() + m_limits.handshake, {});
}

bool ACPClient::isUsable() const
{
    ACPAgentProcess* process;
    {
        std::lock_guard lock(m_mutex);
        if (m_outputEnded)
            return false;
        process = m_process.get();
    }
    // A stop during the wait for an answer leaves the agent usable; one that breaks off a write
    // half-way closes its input, and acceptsInput() then tells the bridge to drop it.
    return process && process->isRunning() && process->acceptsInput();
}

bool ACPClient::writeMessage(const QJsonObject& message, const Budget& budget)
{
    ACPAgentProcess* process;
    {
        std::lock_guard lock(m_mutex);
        // The plain pointer is used after the lock is released. This relies on m_process being set
        // only in start() and reset only in the destructor, so neither may overlap with a request.
        process = m_process.get();
    }
    if (!process)
        return false;
    // Compact JSON escapes line breaks inside texts, so the added newline is the only one and ends
    // the message.
    return process->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n', budget.deadline, budget.stop);
}

void ACPClient::route(const QJsonObject& message, const Budget& budget)
{
    // A method with an id is a request from the agent, a method alone is a notification, and a
    // message with no method is a response to one of our requests.
    if (message.contains(QLatin1String("method"))) {
        const QString method = message.value(QLatin1String("method")).toString();
        if (message.contains(QLatin1String("id"))) {
            respond(message.value(QLatin1String("id")), method, message.value(QLatin1String("params")).toObject(),
                    budget);
            return;
        }
        collect(message);
        if (const auto line = ACPMessages::progressLine(message)) {
            // Copied so that the handler runs without m_mutex and may call back into the client.
            // It runs on the dispatching thread, so a slow handler delays all answers.
            ProgressHandler handler;
            {
                std::lock_guard lock(m_mutex);
                handler = m_progressHandler;
            }
            if (handler)
                handler(*line);
            qCDebug(lcAi).noquote() << QStringLiteral("ACP ⟩ ") + *line;
        }
        return;
    }
    routeResponse(message);
}

void ACPClient::routeResponse(const QJsonObject& message)
{
    const auto id = ACPMessages::requestId(message.value(QLatin1String("id")));
    if (!id)
        return;
    std::lock_guard lock(m_mutex);
    const auto found = m_pending.find(*id);
    // The request was given up after a stop or timeout, or the id was never ours; the message is
    // ignored.
    if (found == m_pending.end())
        return;
    const auto waiter = found->second;
    m_pending.erase(found);
    waiter->done = true;
    if (message.contains(QLatin1String("error"))) {
        const QJsonValue error = message.value(QLatin1String("error"));
        // The type is tested first, so a code sent as text counts as an ordinary error. Code
        // -32000 gives the sign-in hint, any other the agent's error as text.
        const bool needsSignIn = error.isObject() && error.toObject().value(QLatin1String("code")).isDouble()
            && error.toObject().value(QLatin1String("code")).toDouble() == authRequiredCode;
        waiter->error = needsSignIn ? std::make_exception_ptr(ACPError::authRequired(signInHint))
                                    : std::make_exception_ptr(ACPError::rpc(render(error)));
    } else {
        // A result that is not an object, such as null, becomes an empty object and still counts
        // as success.
        waiter->result = message.value(QLatin1String("result")).toObject();
    }
    m_changed.notify_all();
}

void ACPClient::collect(const QJsonObject& message)
{
    if (message.value(QLatin1String("method")).toString() != QLatin1String("session/update"))
        return;
    const QJsonValue paramsValue = message.value(QLatin1String("params"));
    const QJsonObject params = paramsValue.toObject();
    const QJsonObject update = params.value(QLatin1String("update")).toObject();
    const QJsonValue sessionId = params.value(QLatin1String("sessionId"));
    const QJsonValue text = update.value(QLatin1String("content")).toObject().value(QLatin1String("text"));
    if (!paramsValue.isObject() || !sessionId.isString()
        || update.value(QLatin1String("sessionUpdate")).toString() != QLatin1String("agent_message_chunk")
        || !text.isString())
        return;
    std::lock_guard lock(m_mutex);
    // Null when no prompt holds the session, for example for chunks that trail in after a cancel;
    // they are dropped.
    if (const auto collector = m_collectors.value(sessionId.toString()))
        collector->pieces.append(text.toString());
}

void ACPClient::respond(const QJsonValue& id, const QString& method, const QJsonObject& params, const Budget& budget)
{
    // Both roots are copied under the lock, so that file access and the reply run without it.
    // Reading is bound to the folder of the session named in the request, writing to one root for
    // the whole client.
    std::optional<QString> writeRoot;
    std::optional<QString> readRoot;
    {
        std::lock_guard lock(m_mutex);
        writeRoot = m_writeRoot;
        const auto folder = m_sessionFolders.constFind(params.value(QLatin1String("sessionId")).toString());
        if (folder != m_sessionFolders.constEnd())
            readRoot = *folder;
    }
    if (method == QLatin1String("fs/read_text_file")) {
        const QJsonValue path = params.value(QLatin1String("path"));
        if (!path.isString()) {
            sendError(id, badParamsCode, QStringLiteral("unreadable"), budget);
            return;
        }
        if (!readRoot) {
            sendError(id, methodDeniedCode,
                      QStringLiteral("read denied by Tavrin (a session of no folder): ") + path.toString(), budget);
            return;
        }
        const Result<QString> content = ACPFence::read(*readRoot, path.toString());
        if (content)
            sendResult(id, {{QStringLiteral("content"), *content}}, budget);
        else
            sendError(id, badParamsCode, QStringLiteral("read denied by Tavrin: ") + content.error(), budget);
        return;
    }
    if (method == QLatin1String("fs/write_text_file")) {
        const QJsonValue path = params.value(QLatin1String("path"));
        const QJsonValue content = params.value(QLatin1String("content"));
        // A malformed request gets the same refusal as one without a write root.
        if (!writeRoot || !path.isString() || !content.isString()) {
            sendError(id, methodDeniedCode, QStringLiteral("write denied by Tavrin (outside mission root)"), budget);
            return;
        }
        const Result<void> written = ACPFence::write(*writeRoot, path.toString(), content.toString().toUtf8());
        if (!written) {
            sendError(id, methodDeniedCode, QStringLiteral("write denied by Tavrin: ") + written.error(), budget);
            return;
        }
        qCInfo(lcAi).noquote() << QStringLiteral("ACP write: ") + path.toString();
        sendResult(id, {}, budget);
        return;
    }
    if (method == QLatin1String("session/request_permission")) {
        qCDebug(lcAi).noquote() << QStringLiteral("ACP permission params: ") + render(params);
        // Permission questions are decided from the same two roots that limit the direct file
        // requests.
        sendResult(id, ACPMessages::permissionAnswer(params, writeRoot, readRoot), budget);
        return;
    }
    // Unknown methods get an error instead of silence, so the agent is not left waiting for a
    // reply.
    sendError(id, methodDeniedCode, QStringLiteral("denied by Tavrin (read-only ACP policy)"), budget);
}

void ACPClient::sendResult(const QJsonValue& id, const QJsonObject& result, const Budget& budget)
{
    // The outcome of the write is not checked: an ended agent or a spent budget is noticed by the
    // dispatching thread's own loop. The budget is that thread's, whichever session the request
    // came from.
    writeMessage({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                  {QStringLiteral("id"), id},
                  {QStringLiteral("result"), result}},
                 budget);
}

void ACPClient::sendError(const QJsonValue& id, int code, const QString& message, const Budget& budget)
{
    writeMessage(
        {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
         {QStringLiteral("id"), id},
         {QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}},
        budget);
}

} // namespace tavrin
