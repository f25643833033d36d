/*
 * Carries out the daily, weekly, monthly and quarterly runs and answers the gates that hold AI
 * work back. The longer runs are coroutines that read the store's state, hand git, network and
 * record work to the I/O pool and reload the cache after records changed. The slice can be
 * destroyed during a wait, so a QPointer is tested before members are touched again. A finished
 * run sets its stamp, saves the configuration and emits runFinished; one left early keeps the old
 * stamp and stays due. AI budget travels as a parameter and return value, not as a member.
 */
#include "Tavrin/Maintenance/MaintenanceStore.h"

#include "Tavrin/Records/ScanError.h"

#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/Maintenance/IdeaRelevance.h"
#include "Tavrin/Maintenance/MaintenanceLog.h"
#include "Tavrin/Maintenance/MonthlyFacts.h"
#include "Tavrin/PortfolioDigests/PortfolioBrief.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Records/GitScan.h"
#include "Tavrin/SteeringDigests/ComebackCandidates.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/GitRequest.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QHash>
#include <QPointer>
#include <QSet>

namespace tavrin {

namespace {

using DiscoveredProject = ProjectScanner::DiscoveredProject;

const QString budgetLine = QStringLiteral("🧌 Maintenance: budget used up — the rest runs next time");

QStringList pathsOf(const std::vector<DiscoveredProject>& projects)
{
    QStringList paths;
    for (const DiscoveredProject& project : projects)
        paths << project.path;
    return paths;
}

// When the record's git facts were last read: the git stamp, else the last scan; none for a
// folder that is no repository or has no record.
std::optional<QString> gitReadAt(const FolderCache& row)
{
    if (!row.data || !row.data->git.isRepo)
        return std::nullopt;
    if (row.data->scan && row.data->scan->git)
        return row.data->scan->git->at;
    return row.data->lastScanned;
}

} // namespace

// The tick is given this slice and the store's clock, so the tick and the runs measure time the
// same way.
MaintenanceStore::MaintenanceStore(WibbeltStore& store)
    : m_store(store), m_tick(*this, [this] { return m_store.now(); })
{
    // The panel's quiet line says when the runs wait for the machine and when a report is new.
    ProjectReadModel::forOwners(store).panel().maintenance.fill(
        [this](const QDateTime&) {
            return PanelMaintenance{systemUnderLoad(),
                                    weeklyDigestIfFresh().has_value() || !maintenance().quarterlyAlerts.isEmpty()};
        },
        [this](QObject* context, const PanelPart<PanelMaintenance>::Changed& changed) {
            // The connection has the watcher's object as context, so it ends when either side is
            // destroyed.
            connect(this, &MaintenanceStore::runFinished, context, changed);
            if (m_loadWatch)
                m_loadWatch(context, changed);
        });
}

MaintenanceStore::~MaintenanceStore()
{
    // Work on the pool cannot be waited for here. The stop request reaches the jobs and loops that
    // hold a token, and suspended runs learn from their QPointer that the slice is gone.
    m_stop.request_stop();
    // The model is only looked up, since it may already be gone. Its panel part must be emptied
    // because the functions filled in by the constructor capture this slice.
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>())
        model->panel().maintenance.clear();
}

QCoro::Task<MaintenanceTick::Report> MaintenanceStore::runMaintenanceTick()
{
    return m_tick.run();
}

std::optional<QString> MaintenanceStore::weeklyDigestIfFresh() const
{
    return WeeklyDigest::ifFresh(maintenance(), m_store.now());
}

MaintenanceConfig MaintenanceStore::maintenance() const
{
    return m_store.state().config.maintenance;
}

// The gates answer false while the service is off.
bool MaintenanceStore::systemUnderLoad() const
{
    // With no load probe set, the machine counts as not under load.
    return maintenance().enabled && m_underLoad && m_underLoad();
}

bool MaintenanceStore::claudeLimitTight() const
{
    if (!maintenance().enabled)
        return false;
    // A probe that was set takes the place of the usage reading. The namespace must be spelled
    // out: the bare name would find this method and not the free function.
    return m_limitTight ? m_limitTight() : tavrin::claudeLimitTight(m_store);
}

bool MaintenanceStore::claudeQuotaToSpare() const
{
    if (!maintenance().enabled)
        return false;
    if (m_quotaToSpare)
        return m_quotaToSpare();
    const UsageReading* usage = ProjectReadModel::find<UsageReading>(m_store);
    // Without a usage reading there is no known spare quota, so no run is pulled forward.
    return usage && usage->claudeQuotaToSpare(m_store.now());
}

void MaintenanceStore::editMaintenance(const std::function<void(MaintenanceConfig&)>& edit)
{
    // The edit is captured by reference, as are several values in the callers' lambdas, so it has
    // to run before changeConfig returns. The runs call saveConfig themselves once their edits are
    // made.
    m_store.changeConfig([&edit](WibbeltConfig& config) { edit(config.maintenance); });
}

// The status line is the same for each run; the log line tells which run was cut short.
void MaintenanceStore::budgetUsedUp(const QString& logLine)
{
    m_store.reportStatus(lcMaintenance(), budgetLine);
    serviceLog(logLine);
}

QCoro::Task<> MaintenanceStore::buildVocabulary()
{
    if (!m_vocabularyBuild)
        co_return;
    QCoro::Task<> building = m_vocabularyBuild();
    // No member is used after this wait, so no test for a destroyed slice is needed.
    co_await building;
}

// ---- daily ----

QCoro::Task<> MaintenanceStore::runDailyMaintenance()
{
    QPointer self(this);
    // This reference is used only before the first wait; later steps read the state afresh, since
    // it can change in between.
    const WibbeltConfig& config = m_store.state().config;
    if (!config.isEnabled || config.watchedFolders.empty())
        co_return;
    const bool scanDue = m_store.folders().shouldScan();
    const std::optional<QDateTime> last = config.maintenance.lastDailyRun;
    const bool due = !last || last->secsTo(m_store.now()) >= 86'400;
    // Either reason starts the run, but only a due scan allows the fast pass at its end. A last
    // run 25 hours ago with no scan due renews the git facts and starts no fast pass.
    if (!scanDue && !due)
        co_return;
    if (m_vaultSync) {
        QCoro::Task<> syncing = m_vaultSync(m_store.now());
        co_await syncing;
        if (!self)
            co_return;
    }
    // The paths have to be noted before rediscovery replaces the list, or no project would count
    // as new. With a and b known before and a, b and c found now, one is new; with an empty
    // earlier list, all are.
    const QStringList earlier = pathsOf(m_store.state().discoveredProjects);
    co_await m_store.folders().rediscoverProjects();
    if (!self)
        co_return;
    if (m_backgroundRefresh)
        m_backgroundRefresh();
    // A copy, because the list is still needed while the next step waits and the store's own list
    // may change meanwhile.
    const std::vector<DiscoveredProject> discovered = m_store.state().discoveredProjects;
    qint64 fresh = 0;
    for (const DiscoveredProject& project : discovered)
        fresh += earlier.contains(project.path) ? 0 : 1;
    if (fresh > 0) {
        // The count adds up over the daily runs until the weekly report has shown it and sets it
        // back to 0.
        editMaintenance([fresh](MaintenanceConfig& m) { m.newThisWeek += fresh; });
        serviceLog(QStringLiteral("discovered %1 new projects").arg(fresh));
    }
    std::vector<DiscoveredProject> refresh = co_await m_store.cache().staleProjects(discovered, ScanTier::Git);
    if (!self)
        co_return;
    // Two tests feed one list: projects the cache calls stale, and those whose git facts are too
    // old. The path check keeps a project that meets both from being read twice.
    const QStringList stalePaths = pathsOf(refresh);
    for (const DiscoveredProject& project : oldGitFacts()) {
        if (!stalePaths.contains(project.path))
            refresh.push_back(project);
    }
    if (!refresh.empty()) {
        co_await refreshGitFacts(refresh);
        if (!self)
            co_return;
        // The new facts are in the records, while oldGitFacts looks at the cached rows. Without
        // this reload the next run would find the old stamps and read the same folders again.
        co_await m_store.cache().refreshCache();
        if (!self)
            co_return;
    }
    if (!m_store.state().config.githubUsername.isEmpty() && m_ideaInboxSync) {
        QCoro::Task<> syncing = m_ideaInboxSync();
        co_await syncing;
        if (!self)
            co_return;
    }
    // The gates are asked here and not at the start, because the steps before may have taken long
    // enough for load or quota to change.
    if (scanDue && !systemUnderLoad() && !claudeLimitTight()) {
        co_await m_store.scans().runFastPass(m_store.state().discoveredProjects, false);
        if (!self)
            co_return;
    }
    // The stamp comes last, so a run that ended early is due again, and the next interval counts
    // from the end of this run.
    editMaintenance([stamp = m_store.now()](MaintenanceConfig& m) { m.lastDailyRun = stamp; });
    m_store.saveConfig();
    Q_EMIT runFinished();
}

std::vector<DiscoveredProject> MaintenanceStore::oldGitFacts() const
{
    QHash<QString, std::optional<QString>> readAt;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        if (!readAt.contains(row.path)) // where two rows share a path, the first counts
            readAt.insert(row.path, gitReadAt(row));
    }
    std::vector<DiscoveredProject> old;
    for (const DiscoveredProject& project : m_store.state().discoveredProjects) {
        // A project with no row, no repository or a stamp that cannot be parsed has no read time
        // and therefore counts as old.
        const std::optional<QString> at = readAt.value(project.path);
        const std::optional<QDateTime> read = at ? dates::parseIso8601(*at) : std::nullopt;
        if (!read || read->secsTo(m_store.now()) > gitFactsMaxAgeSeconds)
            old.push_back(project);
    }
    return old;
}

// The list is taken by value so that the coroutine owns it for as long as it is suspended between
// projects.
QCoro::Task<> MaintenanceStore::refreshGitFacts(std::vector<DiscoveredProject> projects)
{
    QPointer self(this);
    const std::stop_token stop = m_stop.get_token();
    // Projects go to the pool one at a time, so a stop request takes effect before the next one.
    // The job holds its own scanner and project and never touches the slice, which may be gone
    // while it runs.
    for (const DiscoveredProject& project : projects) {
        if (stop.stop_requested())
            co_return;
        // The facts and their stamp in one write. A folder git cannot read is still stamped,
        // so it is tried again only once stale; one git could not run in is not, since a stamp
        // makes a record of a folder that had none, whose facts would read "no repository".
        const std::function<void()> read = [scanner = m_store.scanner(), project] {
            try {
                scanner->persistGit(GitScan::of(project.path), project);
                return;
            } catch (const std::exception& error) {
                // Nobody asked for this pass: the log keeps why (a record that is a link, one
                // that cannot be written, a git that could not run), a git that could not run
                // once while it holds: every pass meets it again.
                const auto* failed = dynamic_cast<const ScanError*>(&error);
                const bool couldNotRun = failed && failed->kind() == ScanError::Kind::GitCouldNotRun;
                const QString why = QString::fromUtf8(error.what());
                if (!couldNotRun || GitRequest::firstTelling(project.path, why))
                    qCWarning(lcMaintenance).noquote()
                        << QStringLiteral("git facts of %1 not stored: %2").arg(project.name, why);
                if (couldNotRun)
                    return;
            }
            // Reached only when the facts could not be stored although git ran. If the stamp fails
            // as well, the project simply stays stale for a later run.
            try {
                scanner->recordTier(ScanTier::Git, project);
            } catch (const std::exception&) {
            }
        };
        co_await runOnIoPool(read);
        if (!self)
            co_return;
    }
}

// ---- weekly ----

WeeklyDigest MaintenanceStore::weeklyDigest() const
{
    const StoreState& state = m_store.state();
    const QDateTime at = m_store.now();
    WeeklyDigest digest;
    // Totals come from the cached rows alone. The figures on decisions, archiving, waiting
    // projects and the best bet need the steering reading and keep their initial values when there
    // is none.
    digest.inView = qint64(state.cachedFolders.size());
    for (const FolderCache& row : state.cachedFolders) {
        digest.rated += row.gemScore() ? 1 : 0;
        digest.deep += row.tier() == Tier::Deep ? 1 : 0;
    }
    for (const FolderCache& row : portfolioBrief::rekindled(state.cachedFolders))
        digest.rekindled << row.displayName;
    digest.newlyDiscovered = state.config.maintenance.newThisWeek;
    if (const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store)) {
        const SteeringSlices::Rows& items = steering->steeringItems();
        const QDateTime weekAgo = at.addSecs(-WeeklyDigest::freshSeconds);
        for (const SteeringItem& item : SteeringSlices::decided(items, at)) {
            const std::optional<QDateTime> decidedAt = item.decision ? PortfolioDecision::date(item.decision->decidedAt)
                                                                     : std::nullopt;
            // A decision counts if its date can be read and lies no more than freshSeconds back;
            // one made exactly at that limit still counts.
            if (!decidedAt || *decidedAt < weekAgo)
                continue;
            ++digest.decided;
            const auto verdict = item.decision->verdict;
            digest.stopped += verdict == PortfolioDecision::Verdict::Stopp
                || verdict == PortfolioDecision::Verdict::Merge;
        }
        digest.readyToArchive = qint64(SteeringSlices::readyToArchive(items).size());
        for (const SteeringItem& item : items) {
            if (item.legacyDecided)
                continue;
            // A parked project waits again once its review date is reached. A date that cannot be
            // read is replaced by one second from now, which is later than now, so such a project
            // does not count as waiting. Frozen projects are not called up by their date.
            const bool duePark = !item.frozen && item.decision
                && item.decision->verdict == PortfolioDecision::Verdict::Park && item.decision->reviewAt
                && PortfolioDecision::date(*item.decision->reviewAt).value_or(at.addSecs(1)) <= at;
            // Waiting are the projects with no decision at all and the parked ones whose review
            // has come; those decided in the older way were passed over above.
            digest.waiting += (!item.decision || duePark) ? 1 : 0;
        }
        // The best bet is the first project worth coming back to, never one on its way out.
        const std::vector<PriorityProject> top = comebackCandidates::top(m_store.cache().prioritizedProjects(), items);
        if (!top.empty())
            digest.bestBet = top.front().name;
    }
    return digest;
}

void MaintenanceStore::runWeeklyDigest()
{
    // The text must be built before the edit below: it shows newThisWeek, which that edit sets to
    // 0.
    const QString text = weeklyDigest().text();
    const QDateTime at = m_store.now();
    editMaintenance([&text, &at](MaintenanceConfig& m) {
        m.weeklyDigestText = text;
        m.weeklyDigestAt = at;
        m.newThisWeek = 0;
        m.lastWeeklyRun = at;
    });
    m_store.saveConfig();
    m_store.reportStatus(lcMaintenance(), QStringLiteral("🧌 Weekly report ready"));
    serviceLog(QStringLiteral("weekly report created"));
    Q_EMIT runFinished();
}

// ---- monthly ----

QCoro::Task<qint64> MaintenanceStore::runMonthlyMaintenance(qint64 budget)
{
    QPointer self(this);
    // The summary is worked out from stored reports and costs no budget. When none can be built,
    // the earlier summary stays.
    if (maintenance().monthlyPortfolio) {
        std::vector<std::vector<DimensionScore>> dimensions;
        for (const FolderCache& row : m_store.state().cachedFolders) {
            if (row.data && row.data->report && row.data->report->dimensions)
                dimensions.push_back(*row.data->report->dimensions);
        }
        if (const std::optional<QString> summary = monthlyFacts::buildPortfolioSummary(dimensions)) {
            editMaintenance([&summary](MaintenanceConfig& m) { m.portfolioSummary = summary; });
            m_store.saveConfig();
        }
    }
    if (maintenance().monthlyPortfolio) {
        const QString fingerprint = monthlyFacts::resonanceFingerprint(pathsOf(m_store.state().discoveredProjects));
        // An unchanged set of projects skips the grouping and so spends nothing.
        if (maintenance().resonanceFingerprint != fingerprint) {
            // Leaving here keeps the old monthly stamp, so the run is due again, while the summary
            // stored above is kept.
            if (budget < 1) {
                budgetUsedUp(QStringLiteral("monthly maintenance hit the budget, the rest stays due"));
                m_store.saveConfig();
                co_return budget;
            }
            // The call is charged before its outcome is known, so a failed grouping costs one as
            // well.
            --budget;
            // The fingerprint says the groups fit this project set: stored only when the
            // grouping succeeded (it then stamps the computation), so a failed one is redone.
            const std::optional<QDateTime> before = maintenance().resonanceComputedAt;
            if (m_resonanceComputation) {
                QCoro::Task<> computing = m_resonanceComputation();
                co_await computing;
                if (!self)
                    co_return budget;
            }
            // A computation time that is set and differs from the one before is the sign of
            // success: none before and a time now stores the fingerprint, the same time before and
            // after does not.
            if (maintenance().resonanceComputedAt && maintenance().resonanceComputedAt != before)
                editMaintenance([&fingerprint](MaintenanceConfig& m) { m.resonanceFingerprint = fingerprint; });
        }
    }
    // Set even after a failed grouping; the fingerprint left unchanged makes the next monthly run
    // try it again.
    editMaintenance([stamp = m_store.now()](MaintenanceConfig& m) { m.lastMonthlyRun = stamp; });
    m_store.saveConfig();
    Q_EMIT runFinished();
    co_return budget;
}

// ---- quarterly ----

QCoro::Task<std::shared_ptr<AIProvider>> MaintenanceStore::preparedProvider()
{
    QPointer self(this);
    co_await m_store.setupProvider();
    // Null has two meanings, no provider or no slice. Callers tell them apart with a QPointer of
    // their own.
    co_return self ? m_store.aiProvider() : nullptr;
}

QCoro::Task<qint64> MaintenanceStore::runQuarterlyMaintenance(qint64 budget)
{
    // While switched off, the run leaves its stamp alone and returns the budget untouched.
    if (!maintenance().quarterlyBusiness)
        co_return budget;
    QPointer self(this);
    Quarter quarter;
    quarter.budget = budget;
    // Each step takes the quarter's record and hands it back with its budget, findings and star
    // counts changed. Once the slice is gone only this local record may be read. A quarter marked
    // exhausted still goes on to the next step, since the star step needs no AI call.
    quarter = co_await demandStep(std::move(quarter));
    if (!self || quarter.gone)
        co_return quarter.budget;
    quarter = co_await starStep(std::move(quarter));
    if (!self || quarter.gone)
        co_return quarter.budget;
    quarter = co_await relevanceStep(std::move(quarter));
    if (!self || quarter.gone)
        co_return quarter.budget;
    finishQuarter(quarter);
    co_return quarter.budget;
}

void MaintenanceStore::finishQuarter(const Quarter& quarter)
{
    editMaintenance([&quarter, stamp = m_store.now()](MaintenanceConfig& m) {
        // The findings replace those of the run before, even when this run was cut short or found
        // nothing.
        m.quarterlyAlerts = quarter.findings;
        // Returning here keeps both the baseline and the stamp. With a baseline of 100 stars and
        // 150 now, a cut-short run leaves 100 in place, so the next run compares with 100 again.
        if (quarter.exhausted)
            return;
        // Only a complete run moves the baseline on, so a cut-short run's jumps are not lost.
        for (const StarEntry& entry : quarter.stars)
            m.starBaseline.insert(entry.path, entry.stars);
        m.lastQuarterlyRun = stamp;
    });
    if (quarter.exhausted)
        budgetUsedUp(QStringLiteral("quarterly maintenance hit the budget, the rest stays due"));
    m_store.saveConfig();
    if (!quarter.findings.isEmpty())
        serviceLog(QStringLiteral("%1 quarterly findings").arg(quarter.findings.size()));
    Q_EMIT runFinished();
}

QCoro::Task<MaintenanceStore::Quarter> MaintenanceStore::demandStep(Quarter quarter)
{
    QPointer self(this);
    // A run cut short earlier in this quarter already renewed these: passed over.
    const QDateTime renewedSince = maintenance().lastQuarterlyRun.value_or(m_store.now().addSecs(-7'776'000));
    std::vector<FolderCache> selected;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        // Asked about are projects whose report already has a demand part or whose record names a
        // landing page.
        if (!row.data || !((row.data->report && row.data->report->demand) || row.data->landingUrl))
            continue;
        // With the last complete run on 1 March, a demand stamp of 5 June was written by a
        // cut-short run and is passed over, while one of 10 January is renewed. Without a complete
        // run the limit lies 90 days back; a missing or unreadable stamp is always renewed.
        const std::optional<ScanStamp> stamp = row.data->scan ? row.data->scan->demand : std::nullopt;
        const std::optional<QDateTime> stamped = stamp ? dates::parseIso8601(stamp->at) : std::nullopt;
        if (!stamped || *stamped <= renewedSince)
            selected.push_back(row);
    }
    // Leaving before the provider is set up means that a quarter with nothing to renew costs
    // neither time nor budget.
    if (selected.empty())
        co_return quarter;
    const std::shared_ptr<AIProvider> provider = co_await preparedProvider();
    if (!provider) { // none after its set-up, or the slice went meanwhile
        quarter.gone = !self;
        // Nothing could be asked, so the quarter counts as cut short and stays due.
        quarter.exhausted = true;
        co_return quarter;
    }
    QHash<QUuid, DiscoveredProject> index;
    for (const DiscoveredProject& project : m_store.state().discoveredProjects)
        index.insert(project.id, project);
    const QString model = ScanStore::modelFor(m_store.state().config, true);
    const std::stop_token stop = m_stop.get_token();
    for (const FolderCache& row : selected) {
        // The budget is tested before each project: a budget of 2 with three selected asks two and
        // marks the quarter exhausted at the third, while with two selected the loop ends without
        // the mark.
        if (quarter.budget < 1 || stop.stop_requested()) {
            quarter.exhausted = true;
            break;
        }
        // A row whose project is no longer discovered has nothing to scan and costs no call.
        if (!index.contains(row.id))
            continue;
        const std::function<void()> ask = [provider, scanner = m_store.scanner(), project = index.value(row.id), model,
                                           stop] {
            try {
                const std::optional<DemandVerdict> verdict = provider->demandVerdict(project.path, std::nullopt, model,
                                                                                     stop);
                if (!verdict)
                    return;
                // The verdict is written before its stamp. If the write fails, or no verdict came
                // back, there is no new stamp and the project is selected again later.
                scanner->updateDemand(project, *verdict);
                scanner->recordTier(ScanTier::Demand, project);
            } catch (const std::exception&) {
                // A failed call or write is passed over; the call still counts.
            }
        };
        co_await runOnIoPool(ask);
        if (!self) {
            quarter.gone = true;
            co_return quarter;
        }
        --quarter.budget;
    }
    // The next run must see the stamps written here to pass over these projects.
    if (quarter.exhausted) {
        co_await m_store.cache().refreshCache();
        if (!self)
            quarter.gone = true;
    }
    co_return quarter;
}

QCoro::Task<MaintenanceStore::Quarter> MaintenanceStore::starStep(Quarter quarter)
{
    const WibbeltConfig& config = m_store.state().config;
    if (config.githubUsername.isEmpty())
        co_return quarter;
    QPointer self(this);
    // The job gets copies of the user, the organisations and the stop token, so it does not read
    // the store's configuration from another thread.
    const std::function<std::vector<GitHubRepo>()> fetch = [user = config.githubUsername, orgs = config.githubOrgs,
                                                            stop = m_stop.get_token()] {
        return GitHubInventory::fetch(user, orgs, stop);
    };
    const std::vector<GitHubRepo> repos = co_await runOnIoPool(fetch);
    if (!self) {
        quarter.gone = true;
        co_return quarter;
    }
    // With no repositories there are no star entries, and finishQuarter then leaves the baseline
    // as it was.
    if (repos.empty())
        co_return quarter;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        const std::optional<QString> url = row.data ? row.data->git.githubUrl : std::nullopt;
        if (const std::optional<GitHubRepo> repo = GitHubInventory::match(row.displayName, url, repos))
            quarter.stars.push_back({row.path, row.displayName, repo->stargazerCount});
    }
    // The new counts are compared with the baseline as it still stands; finishQuarter moves it
    // only afterwards, or each jump would be measured against itself.
    quarter.findings << starJumps::alerts(maintenance().starBaseline, quarter.stars, starThreshold);
    co_return quarter;
}

QCoro::Task<MaintenanceStore::Quarter> MaintenanceStore::relevanceStep(Quarter quarter)
{
    QPointer self(this);
    const std::vector<FolderCache> asked = ideaRelevance::candidates(m_store.state().cachedFolders, m_store.now());
    if (asked.empty() || quarter.budget < 1 || m_stop.get_token().stop_requested())
        co_return quarter;
    const std::shared_ptr<AIProvider> provider = co_await preparedProvider();
    if (!provider) { // none after its set-up, or the slice went meanwhile
        quarter.gone = !self;
        quarter.exhausted = true;
        co_return quarter;
    }
    // One question covers all candidates. The prompt and the model are worked out here, before the
    // job starts, so the pool thread needs nothing from the slice.
    const std::function<std::optional<QString>()> complete =
        [provider, prompt = ideaRelevance::prompt(asked, m_store.now()),
         model = ScanStore::modelFor(m_store.state().config, false),
         stop = m_stop.get_token()]() -> std::optional<QString> {
        try {
            return provider->complete(prompt, model, stop);
        } catch (const std::exception&) {
            // A failed call becomes a missing answer, so no exception leaves the job.
            return std::nullopt;
        }
    };
    const std::optional<QString> answer = co_await runOnIoPool(complete);
    if (!self) {
        quarter.gone = true;
        co_return quarter;
    }
    // One call is charged however many projects were asked about: a budget of 3 becomes 2 for one
    // candidate as for five. A failed call is charged too.
    --quarter.budget;
    if (answer)
        quarter = co_await applyRelevance(asked, *answer, std::move(quarter));
    co_return quarter;
}

QCoro::Task<MaintenanceStore::Quarter> MaintenanceStore::applyRelevance(std::vector<FolderCache> asked, QString answer,
                                                                        Quarter quarter)
{
    QPointer self(this);
    // Names are matched without regard to case. When two candidates share a name, the first one
    // gets the verdict, which is the one of higher weight because the list is sorted.
    QHash<QString, FolderCache> byName;
    for (const FolderCache& row : asked) {
        if (!byName.contains(row.displayName.toLower()))
            byName.insert(row.displayName.toLower(), row);
    }
    QHash<QUuid, DiscoveredProject> index;
    for (const DiscoveredProject& project : m_store.state().discoveredProjects)
        index.insert(project.id, project);
    qint64 aging = 0;
    qint64 obsolete = 0;
    bool wrote = false;
    // All verdicts of one answer share this time. The recheck test reads the text back, and a form
    // it could not read would make the verdict due at once.
    const QString checkedAt = PortfolioDecision::iso(m_store.now());
    for (const ideaRelevance::Result& result : ideaRelevance::parse(answer)) {
        const auto candidate = byName.constFind(result.name.toLower());
        // Names that were not asked about and projects no longer discovered are passed over.
        if (candidate == byName.constEnd() || !index.contains(candidate->id))
            continue;
        // The data is present here because the candidates were chosen only from rows that have it.
        const std::optional<RelevanceVerdict>& held = candidate->data->relevance;
        if (held && held->source == RelevanceVerdict::Source::User)
            continue;
        const RelevanceVerdict verdict{result.status,
                                       result.reason.isEmpty() ? QStringLiteral("Quarterly check") : result.reason,
                                       RelevanceVerdict::Source::Llm, checkedAt};
        const std::function<bool()> write = [scanner = m_store.scanner(), project = index.value(candidate->id),
                                             verdict] {
            try {
                scanner->updateRelevance(project, verdict);
                return true;
            } catch (const std::exception&) {
                return false;
            }
        };
        const bool stored = co_await runOnIoPool(write);
        if (!self) {
            quarter.gone = true;
            co_return quarter;
        }
        // Only a verdict that reached the record is counted as a finding.
        if (!stored)
            continue;
        wrote = true;
        aging += result.status == RelevanceVerdict::Status::Aging ? 1 : 0;
        obsolete += result.status == RelevanceVerdict::Status::Obsolete ? 1 : 0;
    }
    if (wrote) {
        // Later candidate choices read the cached rows, so without this reload the projects just
        // judged would still look due.
        co_await m_store.cache().refreshCache();
        if (!self) {
            quarter.gone = true;
            co_return quarter;
        }
    }
    // Verdicts of "current" are stored but not counted, so an answer with nothing else adds no
    // finding.
    if (const std::optional<QString> line = ideaRelevance::findingLine(aging, obsolete))
        quarter.findings << *line;
    co_return quarter;
}

} // namespace tavrin
