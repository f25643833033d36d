#pragma once

// The project scans of the store: the git scan, which refreshes the git facts of the
// selected projects, and the fast AI triage, which rates the projects whose rating is
// missing or out of date. One scan runs at a time; its state (running flag, kind, counters,
// current project) lives in the store's shared state, where the views read it.
//
// A scan tells the store at most one change per project: what a project's scan found (its
// re-read cache row, the counters, the status line and the next project's name) is written as
// one batch, so that a scan of many projects does not make the views re-read for every field.
//
// A cancelled scan keeps its state until its task has really ended, so that no second scan
// starts beside one that is still finishing its project, and a cancelled git scan starts no
// triage afterwards. Two fast passes (a scan and a maintenance run) never rate the same
// project at once: a pass leaves out the projects another pass is rating.

#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/FastResult.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/GemEntry.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class AIProvider;
class WibbeltStore;
struct WibbeltConfig;

class ScanStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanStore)

public:
    using DiscoveredProject = ProjectScanner::DiscoveredProject;
    using GemNotifier = std::function<QCoro::Task<>(std::vector<GemEntry>)>;

    // At most this many projects are rated at the same time.
    static constexpr int fastRatingsAtOnce = 6;
    // A rating above this is a gem.
    static constexpr qint64 gemThreshold = 79;

    explicit ScanStore(WibbeltStore& store);
    ~ScanStore() override;

    // Each starts a scan task unless a scan runs.
    void gitScan();
    void gitScanOnly();
    // Tells whether it started one.
    bool aiScan();
    void autoTriageUnscored();
    // Stops the running scan; its state stays until the task has ended.
    void cancelScan();
    bool scanTaskRunning() const { return m_taskRunning; }
    // Runs a feature's own scan as the store's scan task, unless a scan runs: it shares the
    // scan state, so one scan of any kind runs at a time, and cancelScan() stops it.
    using ScanBody = std::function<QCoro::Task<>(std::stop_token)>;
    void startScan(ScanBody body) { startScanTask(std::move(body)); }

    QCoro::Task<> runGitScan();
    // The user's scan: the fast pass, or without an AI provider the git scan.
    QCoro::Task<> rateOrRecordGit(std::vector<DiscoveredProject> projects);
    // Rates the stale projects (all with `force`); ends once every project asked for is rated,
    // also those another pass was rating meanwhile.
    QCoro::Task<> runFastPass(std::vector<DiscoveredProject> projects, bool force);
    QCoro::Task<FastResult> scanOneFast(DiscoveredProject project, std::shared_ptr<AIProvider> provider, QString model);

    // Announces the gems of a pass; the notification feature installs it.
    void setGemNotifier(GemNotifier notifier) { m_gemNotifier = std::move(notifier); }

    // The model of a fast run for the configured provider.
    static QString fastModel(const WibbeltConfig& config) { return modelFor(config, false); }
    // The model of a fast or a deep run for the configured provider.
    static QString modelFor(const WibbeltConfig& config, bool deep);

Q_SIGNALS:
    // A scan task started or ended; scanTaskRunning() tells which.
    void scanTaskRunningChanged();
    // A fast pass has ended and the cache holds what it rated.
    void passEnded();

private:
    // What one project's git scan hands back: its row read afresh, or why it failed.
    struct GitOutcome {
        std::optional<FolderCache> row;
        QString error; // the failure to report when there is no row
    };
    // The counts of one fast pass.
    struct Tally {
        qint64 rated = 0;
        qint64 failed = 0;
        QStringList problems; // what went wrong, one phrase per failed project
        qint64 news = 0; // the failures the log had not told before
        std::vector<GemEntry> gems;
    };
    void startScanTask(ScanBody body);
    QCoro::Task<> runScanTask(ScanBody body, std::stop_token stop);
    QCoro::Task<GitOutcome> gitScanOne(DiscoveredProject project);
    // Writes what the project's scan found and names the next project, as one change.
    void takeGitOutcome(GitOutcome outcome, std::optional<QString> next);
    // The pass itself over the projects no other pass is rating.
    QCoro::Task<> rateUnclaimed(std::vector<DiscoveredProject> projects, bool force);
    bool anyClaimed(const std::vector<DiscoveredProject>& projects) const;
    // Marks the projects no other pass has claimed as this pass's; returns those.
    std::vector<DiscoveredProject> claim(const std::vector<DiscoveredProject>& projects);
    void release(const std::vector<DiscoveredProject>& projects);
    QCoro::Task<> endPass(std::vector<DiscoveredProject> claimed);
    void announceStart(qsizetype total, qsizetype count, bool force, const QString& model);
    QCoro::Task<Tally> rateAll(std::vector<DiscoveredProject> work, std::shared_ptr<AIProvider> provider, QString model,
                               std::stop_token stop);
    void count(const FastResult& result, Tally& tally);
    void closeScan(bool keepCompleted);
    bool stopRequested() const;

    WibbeltStore& m_store;
    std::stop_source m_stop;
    bool m_taskRunning = false;
    // Paths a fast pass is rating now, so that another pass leaves them alone.
    QSet<QString> m_rating;
    int m_passes = 0; // fast passes under way
    GemNotifier m_gemNotifier;
};

} // namespace tavrin
