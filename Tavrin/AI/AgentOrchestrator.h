#pragma once

// A back end that analyses a project with five narrow questions ("lanes") instead of one
// large prompt. Each lane asks jcode, without tools, one focused question about the same
// project context; the lanes run at the same time and their small JSON answers are merged
// into one report. Nothing in the application creates it yet.

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tavrin {

struct ProjectContext;

class AgentOrchestrator : public AIProvider {
public:
    class AgentError final : public std::runtime_error {
    public:
        static AgentError execFailed(const QString& message);

    private:
        explicit AgentError(const QString& message);
    };

    // The answer of one lane: the 23 report keys a lane may answer, decoded strictly (one value
    // of a wrong type fails the whole answer); the report's five assessments are never read.
    struct PartialResult {
        ReEntryReport fields;
        static PartialResult fromJson(const QJsonValue& value);
        static PartialResult withAiNote(const QString& note);
    };

    AgentOrchestrator(QString jcodePath, int timeoutSeconds);

    ReEntryReport analyze(const AnalysisInput& input, const QString& model, bool deep, std::stop_token stop) override;
    QString complete(const QString& prompt, const QString& model, std::stop_token stop) override;
    QString research(const QString& prompt, const QString& model, std::stop_token stop) override;
    bool searchesWeb() const override { return false; }
    std::vector<Capability> capabilities(const QString& projectPath, const QString& model,
                                         std::stop_token stop) override;
    std::optional<DemandVerdict> demandVerdict(const QString& projectPath, const std::optional<QString>& tasteAnchors,
                                               const QString& model, std::stop_token stop) override;
    std::optional<ImplementationAudit> implementationAudit(const QString& projectPath, const QString& model,
                                                           std::stop_token stop) override;

    // One jcode run without tools in the temporary folder; the envelope's "text" or the output.
    QString runJcode(const QString& model, const QString& prompt) const;

    enum class Lane { vision, architecture, roadmap, threads, capabilities };
    static QString laneName(Lane lane);
    // The lane's question: its role, the project digest cut to the lane's size, the git summary
    // where the lane reads it, the JSON shape and, for the vision lane, the working style.
    static QString lanePrompt(Lane lane, const ProjectContext& context, const QString& gitSummary,
                              const QString& workingStyle);
    // One lane: its run (a failed run throws) and its answer, or the lane's fallback.
    PartialResult analyzeLane(Lane lane, const ProjectContext& context, const QString& gitSummary,
                              const QString& workingStyle, const QString& model) const;

    // "N commits, Nd stale, last: <80 characters>" of the record's git facts, or "no git".
    static QString gitSummaryString(const std::optional<AnalysisInput::Git>& git);
    // Lays every present field of `result` over `report`; lists are replaced whole.
    static void merge(ReEntryReport& report, const PartialResult& result);

private:
    QString m_jcodePath;
    int m_timeoutSeconds;
};

} // namespace tavrin
