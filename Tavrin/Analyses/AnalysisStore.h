#pragma once

// The store's project analyses: the deep analysis of one project or of a batch, the potential
// assessment, the implementation audit, the demand validation, the marketing strategy, the
// setup check and the full chain of five. Each kind has a starter that refuses a project it
// is already working on, marks the project while it runs and re-reads its record afterwards;
// the bodies set up the provider, ask it on a worker, write the result through the project
// scanner and report on the status line and in the log. A failure is never reported as success.

#include "Tavrin/AI/AnalysisInput.h"
#include "Tavrin/Analyses/AnalysisRequests.h"
#include "Tavrin/Analyses/GitStepResult.h"
#include "Tavrin/ReadModel/AnalysisReading.h"
#include "Tavrin/Records/ProjectScanner.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class AIProvider;
class GitStepsAhead;
class WibbeltStore;

class AnalysisStore final : public QObject, public AnalysisReading, public AnalysisRequests {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnalysisStore)

public:
    using DiscoveredProject = ProjectScanner::DiscoveredProject;
    // Asks the user whether an agent may install dependencies and build inside the project;
    // true to go ahead. The view installs it; without one nothing is installed or built.
    using SetupConfirmation = std::function<QCoro::Task<bool>(DiscoveredProject)>;

    // How one deep analysis ended.
    enum class DeepOutcome {
        Done, // report with deep fields and the six maturity dimensions stored, both stamps written
        Incomplete, // failed, empty, or without deep fields
        Unmeasured, // report with deep fields stored, but without the maturity dimensions: not deep yet
        AlreadyRunning, // another run analyses the project now; nothing was done
    };

    explicit AnalysisStore(WibbeltStore& store, QObject* parent = nullptr);
    ~AnalysisStore() override;

    const AnalysisState& state() const override { return m_state; }
    // True while no analysis task of this slice is under way.
    bool idle() const { return m_tasks == 0; }

    // The configured provider's model for a deep or a fast run, its tool and its name.
    QString modelFor(bool deep) const;
    QString providerToolName() const override;
    QString providerDisplayName() const override;
    QString agentDisplayName() const override;

    // One project's deep analysis; `force` false first asks whether it is up to date.
    void deepAnalyze(QUuid projectId, bool force) override;
    // True when the analysis finished (or, unforced, was up to date).
    QCoro::Task<bool> runDeepAnalyze(QUuid projectId, bool force);
    // What a batch hands one of its runs: the git step when it was taken ahead, and what to do
    // once the provider is asked. A single run has neither.
    struct BatchTurn {
        std::optional<std::shared_future<GitStepResult>> gitStep;
        std::function<void()> asking;
    };
    // The worker of single runs and batches; sets no status line.
    // The maturity dimensions the project's stored report does not rate.
    QStringList unmeasuredOf(const QUuid& projectId) const;
    QCoro::Task<DeepOutcome> deepOne(DiscoveredProject project, std::shared_ptr<AIProvider> provider,
                                     BatchTurn turn = {});

    // Batches of deep analyses, at most three at once.
    void deepAnalyzeSelected(bool force) override;
    void deepAnalyzeAboveThreshold(qint64 minGem, bool force) override;
    // True once the batch has ended (nothing to analyse counts); false without a ready provider.
    QCoro::Task<bool> runDeepBatch(std::vector<DiscoveredProject> batch, bool force);

    // Starters of the single analyses; each returns at once.
    void analyzePotential(QUuid projectId) override;
    void analyzeImplementation(QUuid projectId) override;
    void validateDemand(QUuid projectId) override;
    void analyzeMarketing(QUuid projectId) override;
    void runSetupCheck(QUuid projectId) override;
    void runFullAnalysis(QUuid projectId) override;

    // Their bodies, without the running marks; true when a result was stored.
    QCoro::Task<bool> doAnalyzePotential(DiscoveredProject project);
    QCoro::Task<bool> doAnalyzeImplementation(DiscoveredProject project);
    QCoro::Task<bool> doValidateDemand(DiscoveredProject project);
    QCoro::Task<bool> doAnalyzeMarketing(DiscoveredProject project);
    QCoro::Task<bool> doSetupCheck(DiscoveredProject project);
    QCoro::Task<> doFullAnalysis(DiscoveredProject project);

    void setSetupConfirmation(SetupConfirmation confirmation) { m_confirmSetup = std::move(confirmation); }

Q_SIGNALS:
    // What runs changed: the projects each kind works on, a progress line or a chain's step.
    void runsChanged();

private:
    void watchRuns(QObject* context, std::function<void()> changed) const override;

    template <typename Result>
    struct SingleRun;
    // The counts of one batch.
    struct Tally {
        qsizetype done = 0;
        qsizetype failed = 0;
        qsizetype skipped = 0;
    };
    using Marks = QSet<QUuid> AnalysisState::*;
    using Body = QCoro::Task<bool> (AnalysisStore::*)(DiscoveredProject);

    std::optional<DiscoveredProject> findProject(const QUuid& id) const;
    void setMark(Marks marks, const QUuid& id, bool on);
    void startMarked(Marks marks, const QUuid& id, Body body);
    QCoro::Task<> runMarked(Marks marks, DiscoveredProject project, Body body);
    void startTask(QCoro::Task<> task);
    QCoro::Task<> track(QCoro::Task<> task);
    // setupProvider(), then the provider or (on the status line) none.
    QCoro::Task<std::shared_ptr<AIProvider>> readyProvider();
    void installProgress(AIProvider& provider, const QUuid& id);
    // One project of a batch, then its count and the progress line.
    QCoro::Task<> runLane(DiscoveredProject project, std::shared_ptr<AIProvider> provider, std::shared_ptr<Tally> tally,
                          qsizetype total, std::shared_ptr<GitStepsAhead> ahead);
    // The blocking git step of a deep analysis: the project's git facts refreshed in its record,
    // and the provider's input made from that record.
    std::function<GitStepResult()> gitStep(const DiscoveredProject& project) const;
    // Provider set-up, the run's own gate, the question on a worker, the write: the road of
    // every single analysis but the deep one.
    template <typename Result>
    QCoro::Task<bool> runSingle(DiscoveredProject project, SingleRun<Result> run);
    void unreadable(const QString& name, const QString& phrase, const std::optional<QString>& warning = std::nullopt);
    // Whether the user let agents install and build in the project; asks once, keeps the answer.
    QCoro::Task<bool> confirmSetup(DiscoveredProject project);

    WibbeltStore& m_store;
    AnalysisState m_state;
    std::stop_source m_stop;
    int m_tasks = 0;
    SetupConfirmation m_confirmSetup;
};

} // namespace tavrin
