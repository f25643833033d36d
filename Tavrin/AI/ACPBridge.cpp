/*
 * Turns each AI operation into prompts on one shared agent client and hands the answers to the
 * decoders for reports, verdicts and audits. An operation holds its own reference from
 * readyClient(), so a client dropped by one thread lives on until the others have finished with
 * it. The two locks are taken in the order m_startMutex, m_mutex, and m_mutex is not held across a
 * start or a prompt.
 */
#include "Tavrin/AI/ACPBridge.h"

#include "Tavrin/AI/ACPClient.h"
#include "Tavrin/AI/AILog.h"
#include "Tavrin/AI/AgentAnalysis.h"
#include "Tavrin/AI/AnalysisPrompt.h"
#include "Tavrin/AI/EvaluationPrompts.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "common/AtomicFile.h"
#include "common/Cancelled.h"
#include "common/Locations.h"
#include "common/Text.h"

namespace tavrin {

namespace {

// Limits for a single prompt, not for a whole operation: an audit may use 600 s for its first
// answer and 300 s more for a follow-up, besides opening the session.
constexpr int completeSeconds = 240;
constexpr int workSeconds = 900;
constexpr int auditSeconds = 600;
constexpr int followUpSeconds = 300;

const QString deepContextIntro = QStringLiteral(
    "\n\nProject context (use ONLY this data, answer right away with the JSON):\n");
const QString firstRawName = QStringLiteral("wibbelt-acp-raw.txt");
const QString retryRawName = QStringLiteral("wibbelt-acp-retry.txt");

std::optional<QString> modelOrDefault(const QString& model)
{
    // An empty name becomes "no model", and newSession() then leaves the agent on its default.
    return model.isEmpty() ? std::nullopt : std::optional<QString>(model);
}

} // namespace

ACPBridge::ACPBridge(QString command, QStringList args, QString model)
    : m_command(std::move(command)), m_args(std::move(args)), m_model(std::move(model))
{
}

ACPBridge::~ACPBridge() = default;

void ACPBridge::setProgressHandler(ProgressHandler handler)
{
    std::lock_guard lock(m_mutex);
    m_progress = handler;
    if (m_client)
        m_client->setProgressHandler(std::move(handler));
}

std::shared_ptr<ACPClient> ACPBridge::readyClient()
{
    // Two threads that both find no client queue here; the second then sees the client the first
    // one stored and returns it instead of starting another agent.
    std::lock_guard startLock(m_startMutex);
    ProgressHandler progress;
    {
        std::lock_guard lock(m_mutex);
        if (m_client)
            return m_client;
        progress = m_progress;
    }
    // m_mutex is free during the start, so setProgressHandler() and discard() need not wait for
    // the handshake.
    auto client = std::make_shared<ACPClient>();
    if (progress)
        client->setProgressHandler(progress);
    client->start(m_command, m_args); // a failed start drops the half-started agent
    // Stored only after the handshake. When start() throws, m_client stays empty and the next call
    // tries again.
    std::lock_guard lock(m_mutex);
    m_client = client;
    return client;
}

void ACPBridge::discard(const std::shared_ptr<ACPClient>& client)
{
    std::lock_guard lock(m_mutex);
    // Example: two threads fail on client A, the first drops it and a third starts B. The second
    // thread's A no longer equals m_client, so B stays.
    if (m_client == client)
        m_client.reset(); // the agent ends when its last user lets go
}

void ACPBridge::dropIfUnusable(const std::shared_ptr<ACPClient>& client)
{
    if (!client->isUsable())
        discard(client);
}

QString ACPBridge::promptInNewSession(const std::optional<QString>& cwd, const QString& prompt, const QString& model,
                                      int timeoutSeconds, const std::stop_token& stop)
{
    // Outside the try block: when the start itself fails, there is no client to discard.
    const auto client = readyClient();
    try {
        const QString session = client->newSession(cwd, modelOrDefault(model));
        return client->promptIn(session, prompt, timeoutSeconds, stop);
    } catch (const Cancelled&) {
        dropIfUnusable(client); // a prompt cancelled on the agent keeps it
        throw;
    } catch (...) {
        // Timeouts and agent errors end up here too. Prompts of other threads on this client go
        // on, since each holds its own reference.
        discard(client);
        throw;
    }
}

QString ACPBridge::healthCheck()
{
    readyClient()->ping();
    return QStringLiteral("ACP agent answers");
}

QString ACPBridge::chatNewSession(const QString& model)
{
    return readyClient()->newSession(std::nullopt, modelOrDefault(model));
}

QString ACPBridge::chatPrompt(const QString& sessionId, const QString& text, int timeoutSeconds, std::stop_token stop)
{
    const auto client = readyClient();
    try {
        return client->promptIn(sessionId, text, timeoutSeconds, stop);
    } catch (const Cancelled&) {
        dropIfUnusable(client);
        throw;
    } catch (...) {
        discard(client);
        throw;
    }
}

QString ACPBridge::complete(const QString& prompt, const QString& model, std::stop_token stop)
{
    return promptInNewSession(std::nullopt, prompt, model, completeSeconds, stop);
}

QString ACPBridge::research(const QString& prompt, const QString& model, std::stop_token stop)
{
    // The agent is given no web search, so research is an ordinary completion with the same time
    // limit.
    return complete(prompt, model, std::move(stop));
}

QString ACPBridge::completeIn(const QString& path, const QString& prompt, const QString& model, std::stop_token stop)
{
    return promptInNewSession(path, prompt, model, workSeconds, stop);
}

std::vector<Capability> ACPBridge::capabilities(const QString&, const QString&, std::stop_token)
{
    return {};
}

ReEntryReport ACPBridge::analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop)
{
    const QString prompt = AnalysisPrompt::forDepth(input, deep, deepContextIntro);
    // Each attempt goes through complete() and so gets a new session and its own 240 s. The raw
    // answers have two fixed names, one for attempt 1 and one for later attempts.
    return AgentAnalysis::twoAttempts(
        prompt, [&](const QString& text) { return complete(text, model, stop); },
        [](int attempt, const QString& answer) { dumpRaw(answer, attempt == 1 ? firstRawName : retryRawName); });
}

std::optional<DemandVerdict> ACPBridge::demandVerdict(const QString& projectPath,
                                                      const std::optional<QString>& tasteAnchors, const QString& model,
                                                      std::stop_token stop)
{
    // In the project's folder: the agent reads the project's files and no other.
    const QString answer = promptInNewSession(
        projectPath, EvaluationPrompts::demandVerdictPrompt(projectPath, tasteAnchors), model, completeSeconds, stop);
    return JSONRepair::decode<DemandVerdict>(answer);
}

std::optional<ImplementationAudit> ACPBridge::implementationAudit(const QString& projectPath, const QString& model,
                                                                  std::stop_token stop)
{
    return AgentAnalysis::auditOrNothing(QStringLiteral("ACP"), [&] { return audit(projectPath, model, stop); });
}

std::optional<ImplementationAudit> ACPBridge::audit(const QString& projectPath, const QString& model,
                                                    const std::stop_token& stop)
{
    // Does not use promptInNewSession(), because the follow-up question must go to the same
    // session, where the agent still has its first answer.
    const auto client = readyClient();
    try {
        const QString session = client->newSession(projectPath, modelOrDefault(model));
        const QString answer = client->promptIn(session, EvaluationPrompts::implementationAuditPrompt(), auditSeconds,
                                                stop);
        return AgentAnalysis::auditWithFollowUp(answer, [&](const QString& question) {
            return client->promptIn(session, question, followUpSeconds, stop);
        });
    } catch (...) {
        // A stop drops the client here as well, unlike in promptInNewSession().
        discard(client);
        throw;
    }
}

QString ACPBridge::dumpRaw(const QString& text, const QString& name)
{
    const QString path = locations::cacheDir() + QLatin1Char('/') + name;
    files::writeAtomically(path, text.toUtf8(), files::ownerOnly); // diagnosis only: a failure is ignored
    qCDebug(lcAi).noquote()
        << QStringLiteral("ACP raw answer (%1 chars) → %2").arg(text::graphemeCount(text)).arg(path);
    // Returned even when the write failed, so the path does not prove that the file exists.
    return path;
}

} // namespace tavrin
