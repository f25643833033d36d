#pragma once

// The maintenance service in the store: the daily, weekly, monthly and quarterly runs over
// the store's projects, and the hourly tick that drives them (MaintenanceTick). The runs keep
// all they remember in the configuration's maintenance record; the neighbours they reach (the
// vault, the vocabulary, the idea inbox, the resonances, the usage limits) take part when
// their slices are attached and are passed over otherwise.
//
// A quarterly run cut short by its budget leaves the quarter due; the next run passes over the
// projects whose demand verdict it already renewed since the last complete run, so that a small
// budget makes progress instead of asking about the same projects every hour. The star
// baseline moves on only with a complete run, so a jump reported by a cut-short run is reported
// again until a run completes.

#include "Tavrin/Maintenance/MaintenanceRuns.h"
#include "Tavrin/Maintenance/MaintenanceTick.h"
#include "Tavrin/Maintenance/StarJumps.h"
#include "Tavrin/Maintenance/WeeklyDigest.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/Records/ProjectScanner.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>
#include <stop_token>

namespace tavrin {

class AIProvider;
class WibbeltStore;
struct FolderCache;

class MaintenanceStore final : public QObject, public MaintenanceRuns {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MaintenanceStore)

public:
    using Gate = std::function<bool()>;
    using Refresh = std::function<void()>;
    using Sync = std::function<QCoro::Task<>()>;
    using VaultSync = std::function<QCoro::Task<>(QDateTime now)>;

    // Git facts older than this are read again by the daily run.
    static constexpr qint64 gitFactsMaxAgeSeconds = 432'000;
    static constexpr qint64 starThreshold = 10;

    explicit MaintenanceStore(WibbeltStore& store);
    ~MaintenanceStore() override;

    // The gates default to the usage slice's readings, and the load gate to false until one is
    // installed (the feature's registration reads the memory pressure).
    // `watch` calls back after each change of what the gate reads.
    using GateWatch = PanelPart<PanelMaintenance>::Watch;
    void setLoadGate(Gate gate, GateWatch watch = {})
    {
        m_underLoad = std::move(gate);
        m_loadWatch = std::move(watch);
    }
    void setLimitGate(Gate gate) { m_limitTight = std::move(gate); }
    void setQuotaGate(Gate gate) { m_quotaToSpare = std::move(gate); }
    // What a due daily run starts once the projects are rediscovered and does not wait for (the
    // Cloudflare snapshot's refresh): the application's assembly sets it, as no feature reaches
    // another's slice.
    void setBackgroundRefresh(Refresh refresh) { m_backgroundRefresh = std::move(refresh); }
    // What a due daily run waits for once the git facts are fresh, for a user with a GitHub name
    // (the idea inbox's sync): set by the application's assembly too.
    void setIdeaInboxSync(Sync sync) { m_ideaInboxSync = std::move(sync); }
    // What a due daily run waits for first (the vault read and written back, at the run's time),
    // and what the vocabulary run builds (the projects' vocabulary): set by the assembly too.
    void setVaultSync(VaultSync sync) { m_vaultSync = std::move(sync); }
    void setVocabularyBuild(Sync build) { m_vocabularyBuild = std::move(build); }
    // What the monthly run waits for when the project set changed (the resonance groups computed
    // again by the lifecycle): set by the assembly too.
    void setResonanceComputation(Sync compute) { m_resonanceComputation = std::move(compute); }

    QCoro::Task<MaintenanceTick::Report> runMaintenanceTick();
    bool tickRunning() const { return m_tick.running(); }
    std::optional<QString> weeklyDigestIfFresh() const;

    MaintenanceConfig maintenance() const override;
    bool systemUnderLoad() const override;
    bool claudeLimitTight() const override;
    bool claudeQuotaToSpare() const override;
    QCoro::Task<> runDaily() override { return runDailyMaintenance(); }
    QCoro::Task<> buildVocabulary() override;
    void runWeekly() override { runWeeklyDigest(); }
    QCoro::Task<qint64> runMonthly(qint64 budget) override { return runMonthlyMaintenance(budget); }
    QCoro::Task<qint64> runQuarterly(qint64 budget) override { return runQuarterlyMaintenance(budget); }

    QCoro::Task<> runDailyMaintenance();
    void runWeeklyDigest();
    // Each hands back what is left of the budget.
    QCoro::Task<qint64> runMonthlyMaintenance(qint64 budget);
    QCoro::Task<qint64> runQuarterlyMaintenance(qint64 budget);

    // The counts of the weekly report as the store and the steering rows give them now.
    WeeklyDigest weeklyDigest() const;

Q_SIGNALS:
    // A run finished and wrote the maintenance record.
    void runFinished();

private:
    struct Quarter {
        QStringList findings;
        bool exhausted = false;
        std::vector<StarEntry> stars;
        qint64 budget = 0;
        bool gone = false; // the slice went away meanwhile
    };
    void editMaintenance(const std::function<void(MaintenanceConfig&)>& edit);
    void budgetUsedUp(const QString& logLine);
    QCoro::Task<> refreshGitFacts(std::vector<ProjectScanner::DiscoveredProject> projects);
    std::vector<ProjectScanner::DiscoveredProject> oldGitFacts() const;
    QCoro::Task<Quarter> demandStep(Quarter quarter);
    QCoro::Task<Quarter> starStep(Quarter quarter);
    QCoro::Task<Quarter> relevanceStep(Quarter quarter);
    QCoro::Task<Quarter> applyRelevance(std::vector<FolderCache> asked, QString answer, Quarter quarter);
    void finishQuarter(const Quarter& quarter);
    // The provider after its set-up; none without one, or when the slice went meanwhile.
    QCoro::Task<std::shared_ptr<AIProvider>> preparedProvider();

    WibbeltStore& m_store;
    Gate m_underLoad;
    GateWatch m_loadWatch;
    Gate m_limitTight;
    Gate m_quotaToSpare;
    Refresh m_backgroundRefresh;
    Sync m_ideaInboxSync;
    VaultSync m_vaultSync;
    Sync m_vocabularyBuild;
    Sync m_resonanceComputation;
    MaintenanceTick m_tick;
    std::stop_source m_stop;
};

} // namespace tavrin
