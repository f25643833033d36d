#pragma once

// The AI back end over Claude Code: every provider operation is one or two runs of the tool
// with a fixed tool preset, folder and time limit. A bridge bound to the subscription checks
// before each run that the tool is signed in with a Claude account and withholds API keys.

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/ClaudeCodeCLI.h"

#include <mutex>

namespace tavrin {

class ClaudeBridge : public AIProvider {
public:
    ClaudeBridge(QString claudePath, bool subscriptionOnly, ClaudeCodeCLI::ProgressHandler progress = {});

    const QString& claudePath() const { return m_claudePath; }
    bool subscriptionOnly() const { return m_subscriptionOnly; }
    // Receives the progress lines of every later run; may be set at any time.
    void setProgressHandler(ClaudeCodeCLI::ProgressHandler handler);
    // Receives the usage-limit events of every later run; may be set at any time.
    void setLimitEventHandler(ClaudeCodeCLI::LimitEventHandler handler);

    ReEntryReport analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop) override;
    QString complete(const QString& prompt, const QString& model, std::stop_token stop) override;
    QString completeIn(const QString& path, const QString& prompt, const QString& model, std::stop_token stop) override;
    QString research(const QString& prompt, const QString& model, std::stop_token stop) override;
    bool searchesWeb() const override { return true; }
    std::vector<Capability> capabilities(const QString& projectPath, const QString& model,
                                         std::stop_token stop) override;
    std::optional<DemandVerdict> demandVerdict(const QString& projectPath, const std::optional<QString>& tasteAnchors,
                                               const QString& model, std::stop_token stop) override;
    std::optional<ImplementationAudit> implementationAudit(const QString& projectPath, const QString& model,
                                                           std::stop_token stop) override;

    // The audit prompt for a project folder.
    static QString implementationAuditPrompt(const QString& projectPath);

private:
    ClaudeCodeCLI::Response run(ClaudeCodeCLI::Request request, const std::stop_token& stop);
    std::optional<ImplementationAudit> auditWithFollowUp(const QString& projectPath, const QString& model,
                                                         const std::stop_token& stop);

    const QString m_claudePath;
    const bool m_subscriptionOnly;
    std::mutex m_mutex; // guards m_progress and m_limitEvents
    ClaudeCodeCLI::ProgressHandler m_progress;
    ClaudeCodeCLI::LimitEventHandler m_limitEvents;
};

} // namespace tavrin
