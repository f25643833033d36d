#pragma once

// The AI back end over an Agent Client Protocol agent. Owns at most one agent client, starts
// it on first use and drops it after a failure, so that the next operation starts a fresh
// agent. Every operation prompts in a new session; the assistant chat keeps its own session
// on the same agent. Prompts may run at the same time (the client keeps their answers apart).

#include "Tavrin/AI/AIProvider.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tavrin {

class ACPClient;

class ACPBridge final : public AIProvider {
public:
    using ProgressHandler = std::function<void(const QString&)>;

    explicit ACPBridge(QString command, QStringList args, QString model);
    ~ACPBridge() override;

    const QString& command() const { return m_command; }
    const QStringList& args() const { return m_args; }
    const QString& model() const { return m_model; }

    // Stores the handler and hands it to a running client.
    void setProgressHandler(ProgressHandler handler);

    // Starts the agent when needed and checks that it answers; a failure keeps the client.
    QString healthCheck();
    // Opens a chat session (the home folder); a failure keeps the client.
    QString chatNewSession(const QString& model);
    // One chat turn in an open session; a failure drops the client.
    QString chatPrompt(const QString& sessionId, const QString& text, int timeoutSeconds, std::stop_token stop = {});

    ReEntryReport analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop) override;
    QString complete(const QString& prompt, const QString& model, std::stop_token stop) override;
    QString completeIn(const QString& path, const QString& prompt, const QString& model, std::stop_token stop) override;
    QString research(const QString& prompt, const QString& model, std::stop_token stop) override;
    bool searchesWeb() const override { return false; }
    std::vector<Capability> capabilities(const QString& projectPath, const QString& model,
                                         std::stop_token stop) override;
    std::optional<DemandVerdict> demandVerdict(const QString& projectPath, const std::optional<QString>& tasteAnchors,
                                               const QString& model, std::stop_token stop) override;
    // Never fails: a failure is logged and gives no audit.
    std::optional<ImplementationAudit> implementationAudit(const QString& projectPath, const QString& model,
                                                           std::stop_token stop) override;

    // Keeps an unusable raw answer for diagnosis, readable by the owner only, in the cache
    // folder; never fails. Returns the file's path.
    static QString dumpRaw(const QString& text, const QString& name);

private:
    std::shared_ptr<ACPClient> readyClient();
    // Drops `client` unless another one has replaced it meanwhile.
    void discard(const std::shared_ptr<ACPClient>& client);
    // After a stop: drops `client` when the stop had to end its agent.
    void dropIfUnusable(const std::shared_ptr<ACPClient>& client);
    // New session, one prompt; any failure drops the client.
    QString promptInNewSession(const std::optional<QString>& cwd, const QString& prompt, const QString& model,
                               int timeoutSeconds, const std::stop_token& stop);
    std::optional<ImplementationAudit> audit(const QString& projectPath, const QString& model,
                                             const std::stop_token& stop);

    const QString m_command;
    const QStringList m_args;
    const QString m_model;
    std::mutex m_startMutex; // one start at a time
    std::mutex m_mutex; // guards m_client, m_progress
    std::shared_ptr<ACPClient> m_client;
    ProgressHandler m_progress;
};

} // namespace tavrin
