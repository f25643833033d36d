#pragma once

// The back end that answers every provider request with the Codex tool, always through the
// user's ChatGPT subscription (the tool's API-key variables are withheld). Its implementation
// audit does not let the tool read the repository: it hands over a bounded, secret-masked
// sample of the project's tracked source files.

#include "Tavrin/AI/AIProvider.h"

#include <QString>
#include <QStringList>

namespace tavrin {

class CodexBridge : public AIProvider {
public:
    explicit CodexBridge(QString codexPath);

    const QString& codexPath() const { return m_codexPath; }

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

    // The audit's sample of a project: "### path\n" + masked beginning, in sorted path order,
    // bounded in files and bytes. Throws CodexCLI::CLIError when git cannot list the files or
    // nothing qualifies.
    static QStringList auditSamples(const QString& projectPath);
    // The audit instruction, the samples and the closing tag.
    static QString auditPrompt(const QStringList& samples);

private:
    QString m_codexPath;
};

} // namespace tavrin
