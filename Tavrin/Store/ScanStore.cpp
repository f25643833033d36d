/*
 * Runs the store's project scans as coroutines: a git scan that takes projects one after another,
 * and an AI pass that rates several at once. The user's scans go through startScanTask, which
 * admits one task at a time, and end up in runGitScan or runFastPass. Blocking work goes to the
 * I/O pool with copied inputs, and the results come back into the shared StoreState in batches.
 * m_stop carries the cancel request, m_rating the paths being rated, and m_passes the number of
 * passes sharing the scan state. A QPointer taken before a wait tells the resumed code whether the
 * object still exists.
 */
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreLog.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/AnalysisInput.h"
#include "Tavrin/Records/GitScan.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Records/ScanError.h"
#include "Tavrin/Store/BoundedTaskGroup.h"
#include "Tavrin/Store/FailureStatus.h"
#include "Tavrin/Store/FastPassSummary.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/GitRequest.h"
#include "common/Json.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/WibbeltLogger.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

#include <utility>

namespace tavrin {

ScanStore::ScanStore(WibbeltStore& store) : m_store(store)
{
}

ScanStore::~ScanStore()
{
    // Tokens handed out earlier stay valid after the source is gone, so an analysis still on the
    // pool can learn of the stop.
    m_stop.request_stop();
}

// Claude and Codex share one pair of model settings, and `deep` chooses between the two. The other
// providers have a single model, so `deep` changes nothing for them; an unknown choice gets the
// jcode model.
QString ScanStore::modelFor(const WibbeltConfig& config, bool deep)
{
    if (config.aiProvider == QLatin1String("claude") || config.aiProvider == QLatin1String("codex"))
        return deep ? config.claudeModelDeep : config.claudeModelFast;
    if (config.aiProvider == QLatin1String("openai"))
        return config.openAIModel;
    return config.jcodeModel;
}

// Reads the source in place now. A token taken earlier stays tied to its own source, even after
// m_stop has been replaced.
bool ScanStore::stopRequested() const
{
    return m_stop.stop_requested();
}

// Starting and stopping

void ScanStore::startScanTask(ScanBody body)
{
    // A cancelled scan still finishing its project keeps the scan running until it ends.
    if (m_store.state().isScanning || m_taskRunning)
        return;
    // A source cannot be reset once stopped, so a new task needs a new one; with the old one, a
    // scan started after a cancel would stop at once.
    m_stop = std::stop_source();
    m_taskRunning = true;
    Q_EMIT scanTaskRunningChanged();
    runScanTask(std::move(body), m_stop.get_token()); // detached; it clears m_taskRunning itself
}

// `body` is taken by value on purpose: a lambda coroutine reads its captures from the closure, so
// the closure must stay in this frame until the task it returned has ended.
QCoro::Task<> ScanStore::runScanTask(ScanBody body, std::stop_token stop)
{
    QPointer self(this);
    QCoro::Task<> task = body(stop);
    co_await task;
    if (!self)
        co_return;
    m_taskRunning = false;
    // A pass started later outside a scan task (the maintenance run) must not begin stopped.
    m_stop = std::stop_source();
    Q_EMIT scanTaskRunningChanged();
}

void ScanStore::gitScan()
{
    // startScanTask tests the same, but the test is needed here too: without it, a refused click
    // would still change the scanMode shown for the running scan.
    if (m_store.state().isScanning || m_taskRunning)
        return;
    m_store.set(&StoreState::scanMode, ScanMode::Git);
    startScanTask([this](std::stop_token stop) -> QCoro::Task<> {
        QPointer self(this);
        co_await runGitScan();
        // A cancelled git scan ends there: the user stopped scanning, not just git.
        if (!self || stop.stop_requested() || m_store.state().discoveredProjects.empty())
            co_return;
        m_store.set(&StoreState::scanMode, ScanMode::Ai);
        // The list is read again from the state here, after the git scan, because runGitScan looks
        // at the disk anew and the projects may differ from those known at the click.
        co_await runFastPass(m_store.state().discoveredProjects, false);
    });
}

void ScanStore::gitScanOnly()
{
    if (m_store.state().isScanning || m_taskRunning)
        return;
    m_store.set(&StoreState::scanMode, ScanMode::Git);
    startScanTask([this](std::stop_token) { return runGitScan(); });
}

// The result says that a task was started, not how it ended; success and failure reach the user
// through the status line.
bool ScanStore::aiScan()
{
    if (m_store.state().isScanning || m_taskRunning)
        return false;
    m_store.set(&StoreState::scanMode, ScanMode::Ai);
    startScanTask([this](std::stop_token) -> QCoro::Task<> {
        // What the disk holds now: a folder cloned or renamed since the last look counts.
        QPointer self(this);
        co_await m_store.folders().rediscoverProjects();
        if (self)
            co_await rateOrRecordGit(m_store.folders().selectedProjects());
    });
    return true;
}

// A scan the user starts without any AI provider still records what git knows of each
// project, and says that rating them needs a provider.
QCoro::Task<> ScanStore::rateOrRecordGit(std::vector<DiscoveredProject> projects)
{
    QPointer self(this);
    // Shown as running before the provider is set up, so that this wait already keeps
    // startScanTask from admitting another scan.
    m_store.set(&StoreState::isScanning, true);
    co_await m_store.setupProvider();
    if (!self)
        co_return;
    if (m_store.aiProvider()) {
        co_await runFastPass(std::move(projects), false);
        co_return;
    }
    co_await runGitScan();
    if (!self)
        co_return;
    // Comes after runGitScan so that this message replaces its success line. It can still read
    // scanCompleted because the git scan closes with keepCompleted: with 8 projects of which one
    // failed, it reports 7/8.
    m_store.reportFailure(lcStore(),
                          projects.empty()
                              ? QStringLiteral("No AI provider, and no project to scan yet")
                              : QStringLiteral("No AI provider: git facts of %1/%2 projects saved, none rated")
                                    .arg(m_store.state().scanCompleted)
                                    .arg(projects.size()));
}

// Works on the projects already known, without looking at the disk first as aiScan does. It has no
// git fallback either: without a provider the pass reports the failure and ends.
void ScanStore::autoTriageUnscored()
{
    if (m_store.state().isScanning || m_taskRunning || m_store.state().discoveredProjects.empty())
        return;
    m_store.set(&StoreState::scanMode, ScanMode::Ai);
    startScanTask([this](std::stop_token) { return runFastPass(m_store.state().discoveredProjects, false); });
}

// Asks for the stop and returns without waiting. The scan loops notice it between projects, and
// isScanning is cleared later by closeScan, when the work has wound down.
void ScanStore::cancelScan()
{
    m_stop.request_stop();
    m_store.reportStatus(lcStore(), QStringLiteral("Scan canceled"));
}

// Puts the shared scan state back to idle as one change. scanMode is left alone, so it goes on
// naming the last scan's kind. With `keepCompleted` the counter survives for a caller that still
// reports it.
void ScanStore::closeScan(bool keepCompleted)
{
    const WibbeltStore::Batch batch(m_store);
    m_store.set(&StoreState::isScanning, false);
    m_store.set(&StoreState::currentScanProject, std::optional<QString>());
    m_store.set(&StoreState::scanTotal, qint64(0));
    if (!keepCompleted)
        m_store.set(&StoreState::scanCompleted, qint64(0));
    m_store.set(&StoreState::agentStatus, std::optional<std::vector<AgentProgress>>());
}

// The git scan

QCoro::Task<> ScanStore::runGitScan()
{
    QPointer self(this);
    // The scan shows as running from the click on, while it looks at the disk first.
    m_store.set(&StoreState::isScanning, true);
    // What the disk holds now: a project whose folder went is not scanned (nor locked).
    co_await m_store.folders().rediscoverProjects();
    if (!self)
        co_return;
    const std::vector<DiscoveredProject> projects = m_store.folders().selectedProjects();
    {
        // The batch closes before the first project is awaited, so the views see total, counter,
        // status and first name together.
        const WibbeltStore::Batch batch(m_store);
        m_store.set(&StoreState::isScanning, true);
        m_store.set(&StoreState::scanMode, ScanMode::Git);
        m_store.set(&StoreState::scanTotal, qint64(projects.size()));
        m_store.set(&StoreState::scanCompleted, qint64(0));
        m_store.reportStatus(
            lcStore(), QStringLiteral("🔍 Git: %1 local projects (GitHub repos are not scanned)…").arg(projects.size()));
        if (!projects.empty())
            m_store.set(&StoreState::currentScanProject, std::optional(projects.front().name));
    }
    // The stop is tested before a project begins; one under way is finished and its outcome still
    // taken.
    for (size_t index = 0; index < projects.size() && !stopRequested(); ++index) {
        QCoro::Task<GitOutcome> scanning = gitScanOne(projects[index]);
        GitOutcome outcome = co_await scanning;
        if (!self)
            co_return;
        // Names a next project only if the loop will go on. With 3 projects, index 1 names the
        // third (2 < 3) and index 2 names none (3 < 3 fails). After a cancel the name stays on the
        // project just finished.
        const bool more = index + 1 < projects.size() && !stopRequested();
        takeGitOutcome(std::move(outcome), more ? std::optional(projects[index + 1].name) : std::nullopt);
    }
    {
        const WibbeltStore::Batch batch(m_store);
        const StoreState& state = m_store.state();
        // Must precede closeScan, which sets scanTotal to zero. Failed projects are not in
        // scanCompleted, so 5 projects with one failure read "Git: 4/5", and a cancelled scan
        // likewise shows how far it came.
        m_store.reportSuccess(lcStore(), QStringLiteral("Git: %1/%2").arg(state.scanCompleted).arg(state.scanTotal));
        closeScan(true);
    }
    co_await m_store.cache().refreshCache();
}

// The job captures copies of the project and the watched folders and a share of the scanner, so it
// does not read the store's state from a pool thread.
QCoro::Task<ScanStore::GitOutcome> ScanStore::gitScanOne(DiscoveredProject project)
{
    // The facts, the stamp and the re-read row in one job: the store hears of the project once.
    const std::function<GitOutcome()> scan = [scanner = m_store.scanner(), project,
                                              folders = m_store.state().config.watchedFolders]() -> GitOutcome {
        try {
            scanner->persistGit(GitScan::of(project.path), project);
        } catch (const std::exception& error) {
            // A project whose git facts cannot be saved becomes an outcome without a row, so the
            // loop in runGitScan goes on with the next project.
            return {std::nullopt, failureStatus::phrase(project.name, error)};
        }
        return {FolderCache::read(project, folders), {}};
    };
    co_return co_await runOnIoPool(scan);
}

// Moves the counter only when a row came back; a failure reports its phrase instead. Without
// `next` the current name stays until closeScan clears it.
void ScanStore::takeGitOutcome(GitOutcome outcome, std::optional<QString> next)
{
    const WibbeltStore::Batch batch(m_store);
    if (outcome.row) {
        m_store.set(&StoreState::scanCompleted, m_store.state().scanCompleted + 1);
        // The one project changed: re-reading it alone keeps a long scan from re-reading all.
        m_store.cache().replaceRow(std::move(*outcome.row));
        m_store.reportStatus(
            lcStore(),
            QStringLiteral("🔍 Git: %1/%2 local").arg(m_store.state().scanCompleted).arg(m_store.state().scanTotal));
    } else {
        m_store.reportFailure(lcStore(), outcome.error);
    }
    if (next)
        m_store.set(&StoreState::currentScanProject, std::move(next));
}

// The fast AI triage

QCoro::Task<> ScanStore::runFastPass(std::vector<DiscoveredProject> projects, bool force)
{
    // Rates what is free first, then waits for the rest. Asked for A and B while another pass
    // holds B, it rates A and then sleeps until B is released. The claims are looked at again
    // after each signal, since passEnded may come from a pass that had nothing to do with these
    // projects.
    QPointer self(this);
    QCoro::Task<> own = rateUnclaimed(projects, force);
    co_await own;
    // What another pass rates meanwhile counts as rated here too: a caller reads the ratings
    // of the projects it asked for once this ends (the maintenance's weekly report does).
    while (self && anyClaimed(projects))
        co_await qCoro(this, &ScanStore::passEnded);
}

bool ScanStore::anyClaimed(const std::vector<DiscoveredProject>& projects) const
{
    return std::any_of(projects.begin(), projects.end(),
                       [this](const DiscoveredProject& project) { return m_rating.contains(project.path); });
}

QCoro::Task<> ScanStore::rateUnclaimed(std::vector<DiscoveredProject> projects, bool force)
{
    QPointer self(this);
    // Taken before the first wait, so the pass keeps to this source even if m_stop is replaced
    // while it runs.
    const std::stop_token stop = m_stop.get_token();
    // Claimed before the first wait, so that a pass starting meanwhile leaves them alone.
    const std::vector<DiscoveredProject> candidates = claim(projects);
    // Leaves before m_passes is raised, so no endPass is owed. An empty request is not caught
    // here: it goes on and, given a provider, ends as "All 0 up to date".
    if (!projects.empty() && candidates.empty())
        co_return; // another pass is rating every one of them
    // From here on, a way out that finds the store still alive must go through endPass, or the
    // claims stay held and the scan state stays open.
    ++m_passes;
    m_store.set(&StoreState::isScanning, true);
    m_store.set(&StoreState::scanMode, ScanMode::Ai);
    co_await m_store.setupProvider();
    if (!self)
        co_return;
    // The pass holds its own share, so the provider lives on even if the store puts another in its
    // place meanwhile.
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!provider) {
        m_store.reportFailure(lcStore(), QStringLiteral("No AI provider"));
        co_await endPass(candidates);
        co_return;
    }

    const qsizetype total = qsizetype(projects.size());
    std::vector<DiscoveredProject> work = candidates;
    if (!force) {
        work = co_await m_store.cache().staleProjects(candidates, ScanTier::Fast);
        if (!self)
            co_return;
    }
    // Gives up all candidates and takes back those that need rating, which frees the up-to-date
    // ones for other passes. No wait lies between the two calls, so no other pass can claim a
    // project in between.
    release(candidates);
    claim(work);
    if (work.empty()) {
        m_store.reportSuccess(lcStore(), QStringLiteral("All %1 up to date — nothing to scan").arg(total));
        WibbeltLogger::write(lcStore(), QtInfoMsg, QStringLiteral("Fast scan: all %1 up-to-date, skipped").arg(total));
        // Finding nothing stale counts as a completed scan, so the date moves on here as well.
        m_store.changeConfig([now = m_store.now()](WibbeltConfig& config) { config.lastScanDate = now; });
        m_store.saveConfig();
        co_await endPass(work);
        co_return;
    }

    const QString model = fastModel(m_store.state().config);
    announceStart(total, qsizetype(work.size()), force, model);
    QCoro::Task<Tally> rating = rateAll(work, provider, model, stop);
    const Tally tally = co_await rating;
    if (!self)
        co_return;
    // A pass that was stopped or rated nothing has not brought the portfolio up to date.
    if (!stop.stop_requested() && tally.rated > 0) {
        m_store.changeConfig([now = m_store.now()](WibbeltConfig& config) { config.lastScanDate = now; });
        m_store.saveConfig();
    }
    WibbeltLogger::write(lcStore(), QtInfoMsg,
                         QStringLiteral("Fast AI scan done: %1/%2 scored/%3 failed, %4 gems")
                             .arg(m_store.state().scanCompleted)
                             .arg(tally.rated)
                             .arg(tally.failed)
                             .arg(tally.gems.size()));
    if (m_gemNotifier) {
        // Called through a copy in this frame: setGemNotifier may replace the member during the
        // wait, which would destroy the closure the running task reads from. The list may be
        // empty.
        GemNotifier notify = m_gemNotifier;
        QCoro::Task<> announcing = notify(tally.gems);
        co_await announcing;
        if (!self)
            co_return;
    }
    // Built before endPass, since closing the scan state would zero the scanTotal it reads.
    const StatusEntry summary = fastPassSummary(tally.rated, m_store.state().scanTotal, qint64(tally.gems.size()),
                                                tally.problems);
    // A pass whose every failure the log has told before shows them and logs nothing again.
    const std::optional<QtMsgType> logged = tally.news > 0 ? std::optional(QtWarningMsg) : std::nullopt;
    if (summary.isFailure())
        m_store.reportFailure(lcStore(), summary.text, {}, logged);
    else if (summary.severity == StatusSeverity::PartlyFailed)
        m_store.reportPartlyFailed(lcStore(), summary.text, {}, logged);
    else if (summary.severity == StatusSeverity::Success)
        m_store.reportSuccess(lcStore(), summary.text);
    else
        m_store.reportStatus(lcStore(), summary.text);
    co_await endPass(work);
}

// Projects are told apart by path. A path is entered as soon as it is taken, so one listed twice
// is claimed once.
std::vector<ScanStore::DiscoveredProject> ScanStore::claim(const std::vector<DiscoveredProject>& projects)
{
    std::vector<DiscoveredProject> claimed;
    for (const DiscoveredProject& project : projects) {
        if (m_rating.contains(project.path))
            continue;
        m_rating.insert(project.path);
        claimed.push_back(project);
    }
    return claimed;
}

// Removing a path that is not in the set does nothing, so an empty or partly released list is
// fine.
void ScanStore::release(const std::vector<DiscoveredProject>& projects)
{
    for (const DiscoveredProject& project : projects)
        m_rating.remove(project.path);
}

// The order matters: claims go first, because runFastPass checks them when passEnded wakes it, and
// the signal comes after the refresh, so that listeners find the new ratings in the cache. With
// two passes under way, the first to end takes m_passes from 2 to 1 and leaves the state; the
// second reaches 0 and closes it.
QCoro::Task<> ScanStore::endPass(std::vector<DiscoveredProject> claimed)
{
    QPointer self(this);
    release(claimed);
    // The scan state belongs to the pass that ends last.
    if (--m_passes == 0)
        closeScan(false);
    co_await m_store.cache().refreshCache();
    if (self)
        Q_EMIT passEnded();
}

void ScanStore::announceStart(qsizetype total, qsizetype count, bool force, const QString& model)
{
    m_store.set(&StoreState::scanTotal, qint64(count));
    m_store.set(&StoreState::scanCompleted, qint64(0));
    // The two-argument arg() fills both places in one go, so a percent sign with digits in the
    // model name is not taken for a place marker.
    WibbeltLogger::write(lcStore(), QtInfoMsg,
                         QStringLiteral("Fast AI scan: %1/%2 stale, model=%3, provider=%4")
                             .arg(count)
                             .arg(total)
                             .arg(model, m_store.state().config.aiProvider));
    // With 20 projects asked for and 5 to rate, 15 are announced as up to date. A forced pass
    // passes over freshness, so it shows the plain 0/5 form.
    const qsizetype fresh = force ? 0 : total - count;
    m_store.reportStatus(
        lcStore(),
        fresh < 1 ? QStringLiteral("🤖 Quick scan: 0/%1…").arg(count)
                  : QStringLiteral("🤖 %1/%2 up to date · scanning %3 changed…").arg(fresh).arg(total).arg(count));
}

QCoro::Task<ScanStore::Tally> ScanStore::rateAll(std::vector<DiscoveredProject> work,
                                                 std::shared_ptr<AIProvider> provider, QString model,
                                                 std::stop_token stop)
{
    QPointer self(this);
    // Shared by the rating tasks, which add to it as they finish. After a stop, rated and failed
    // together can be fewer than the work list.
    const auto tally = std::make_shared<Tally>();
    BoundedTaskGroup ratings(fastRatingsAtOnce);
    for (const DiscoveredProject& project : work) {
        ratings.add([this, self, project, provider, model, tally]() -> QCoro::Task<> {
            QCoro::Task<FastResult> rating = scanOneFast(project, provider, model);
            const FastResult result = co_await rating;
            if (!self)
                co_return;
            QCoro::Task<FolderCache> reading = m_store.cache().readRow(project);
            FolderCache row = co_await reading;
            if (!self)
                co_return;
            // Opened after the last wait, so that counters, status line and new row reach the
            // views as one change per project.
            const WibbeltStore::Batch batch(m_store);
            count(result, *tally);
            m_store.cache().replaceRow(std::move(row));
        });
    }
    // Tests the token the pass took at its start, not m_stop as it stands now.
    const std::function<bool()> startMore = [stop] { return !stop.stop_requested(); };
    co_await ratings.run(startMore);
    co_return *tally;
}

// Here failures move scanCompleted too, unlike in the git scan, so the display reaches the total.
// Of 10 projects with 7 rated and 3 failed, one of them new to the log, it ends at completed 10,
// failed 3, news 1.
void ScanStore::count(const FastResult& result, Tally& tally)
{
    const qint64 completed = m_store.state().scanCompleted + 1;
    m_store.set(&StoreState::scanCompleted, completed);
    if (result.ok) {
        ++tally.rated;
        // Strictly above the threshold: 80 is a gem, 79 is not. A rating without a score counts as
        // rated but cannot be a gem.
        if (result.score && *result.score > gemThreshold)
            tally.gems.push_back({result.name, *result.score, result.note, result.path});
    } else {
        ++tally.failed;
        tally.problems << result.problem;
        if (!result.toldBefore)
            ++tally.news;
    }
    m_store.reportStatus(lcStore(),
                         QStringLiteral("🤖 Quick scan: %1/%2 local").arg(completed).arg(m_store.state().scanTotal));
}

// Works in three pool jobs: save the git facts, let the AI analyse the record, store the rating.
// An exception from any of them becomes a failed result, so the other projects of the pass are
// unaffected.
QCoro::Task<FastResult> ScanStore::scanOneFast(DiscoveredProject project, std::shared_ptr<AIProvider> provider,
                                               QString model)
{
    QPointer self(this);
    m_store.set(&StoreState::currentScanProject, std::optional(project.name));
    const std::shared_ptr<ProjectScanner> scanner = m_store.scanner();
    const WibbeltConfig& config = m_store.state().config;
    // Copied before the first wait, so that a change to the configuration during the rating does
    // not affect this project's prompt.
    const QString workingStyle = config.workingStyle;
    const QString promptTemplate = config.reentryPromptTemplate;
    const std::stop_token stop = m_stop.get_token();
    try {
        // The fingerprint the rating is stamped with is the folder as the facts saw it.
        const std::function<std::pair<WibbeltData, Fingerprint>()> refreshGit = [scanner, project] {
            const GitScan scan = GitScan::of(project.path);
            return std::pair(scanner->persistGit(scan.summary, project), scan.fingerprint);
        };
        const std::pair<WibbeltData, Fingerprint> refreshed = co_await runOnIoPool(refreshGit);
        const WibbeltData& record = refreshed.first;
        // Kept across the AI's run and stored with the rating, so a change made to the folder
        // meanwhile is not covered by the stamp.
        const Fingerprint seen = refreshed.second;
        const AnalysisInput input = AnalysisInput::fromRecord(json::compact(record.toJson()), workingStyle,
                                                              promptTemplate);
        const std::function<ReEntryReport()> analyze = [provider, input, model, stop] {
            return provider->analyze(input, model, false, stop);
        };
        const ReEntryReport report = co_await runOnIoPool(analyze);
        const std::function<void()> storeRating = [scanner, project, report, seen] {
            scanner->storeAnalysis(project, report, true, {ScanTier::Fast}, seen);
        };
        co_await runOnIoPool(storeRating);
        WibbeltLogger::write(
            lcStore(), QtInfoMsg,
            statusText::success(
                QStringLiteral("fast %1: score=%2").arg(project.name).arg(report.overallGemScore.value_or(0))));
        // A missing score stays empty here; the 0 in the log line above stands in for it in that
        // text alone.
        co_return FastResult{project.name, report.overallGemScore, report.aiNote, project.path, true};
    } catch (const std::exception& error) {
        // A git that could not run is told once while it holds: every pass meets it again.
        const auto* failed = dynamic_cast<const ScanError*>(&error);
        // Errors of any other kind are news each time. Because of the short circuit, firstTelling
        // is asked only when git could not run, and its answer then decides.
        const bool news = !failed || failed->kind() != ScanError::Kind::GitCouldNotRun
            || GitRequest::firstTelling(project.path, QString::fromUtf8(error.what()));
        if (news)
            WibbeltLogger::write(lcStore(), QtCriticalMsg,
                                 QStringLiteral("fast %1: %2").arg(project.name, QString::fromUtf8(error.what())));
        // Told on every failure, including those the log leaves out as already known.
        m_store.hooks().trackError(
            QStringLiteral("fast scan %1: %2").arg(project.name, QString::fromUtf8(error.what())));
        // `!news` becomes toldBefore, which keeps the failure out of Tally::news; if all failures
        // of a pass are old, its summary is shown but not logged.
        co_return FastResult{project.name, std::nullopt, std::nullopt,
                             project.path, false,        failureStatus::phrase(project.name, error),
                             !news};
    }
}

} // namespace tavrin
