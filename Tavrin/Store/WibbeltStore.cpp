#include "Tavrin/Store/WibbeltStore.h"

#include "Tavrin/Platform/LoginItem.h"
#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/BoundedTaskGroup.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/PriorityList.h"
#include "Tavrin/Store/ProjectDiscovery.h"
#include "Tavrin/Store/ProjectOrderings.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/StampTable.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WatchFolderWatch.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

// Fingerprints are taken this many at a time.
constexpr int freshnessChecksAtOnce = 8;

} // namespace

WibbeltStore::WibbeltStore(DecisionLedgerStore& ledger, QObject* parent)
    : QObject(parent),
      m_ledger(ledger),
      m_scanner(std::make_shared<ProjectScanner>(ledger)),
      m_desktop(std::make_shared<XdgDesktopOpener>()),
      m_scans(std::make_unique<ScanStore>(*this)),
      m_ledgerRestore(std::make_unique<LedgerRestore>(*this)),
      m_dailyCheck(std::make_unique<DailyCheck>()),
      m_search(std::make_unique<SearchStore>(*this))
{
    setDesktop(m_desktop);
    m_projectsRelease.setSingleShot(true);
    m_projectsRelease.setInterval(projectsIntervalWhileScanning);
    connect(&m_projectsRelease, &QTimer::timeout, this, &WibbeltStore::releaseHeldProjects);
    registerStartupSteps();
    addFullRefreshHook([this] { m_ledgerRestore->restoreFromLedger(); });
    addFullRefreshHook([this] { m_search->rebuildSearchDocs(); });
    addProjectRefreshHook([this] { m_search->rebuildSearchDocs(); });
    m_dailyCheck->setLoginItemSync([this] { syncLoginItemAtLaunch(); });
}

WibbeltStore::~WibbeltStore()
{
    // Slices use the store's state until they go.
    while (!m_slices.empty())
        m_slices.pop_back();
}

void WibbeltStore::setMainSelection(std::optional<QString> route)
{
    if (route == m_state.mainSelection)
        return;
    m_state.mainTab = ProjectTab::Overview; // told with the selection, in one change
    set(&StoreState::mainSelection, std::move(route));
}

void WibbeltStore::selectOnTab(const QString& route, ProjectTab tab)
{
    const Batch batch(*this);
    // The selection first: a new route brings the tab back to the overview.
    setMainSelection(route);
    if (m_state.mainTab != tab)
        set(&StoreState::mainTab, tab);
}

WibbeltStore& WibbeltStore::shared()
{
    static WibbeltStore* store = new WibbeltStore(DecisionLedgerStore::shared());
    return *store;
}

void WibbeltStore::registerStartupSteps()
{
    // Features insert their own loads before "loadConfiguration": the configuration is the
    // last field assigned, as views expect every other saved state to be there by then.
    m_startup.append(QStringLiteral("loadConfiguration"), [this]() -> QCoro::Task<> {
        QPointer self(this);
        const std::function<WibbeltConfig()> load = [] { return WibbeltConfig::load(); };
        WibbeltConfig config = co_await runOnIoPool(load);
        // A change made meanwhile read the file itself and holds the newer settings.
        if (self && m_configPending)
            adoptConfig(std::move(config));
    });
    m_startup.append(QStringLiteral("rediscoverProjects"), [this]() -> QCoro::Task<> {
        // Watched from here on: a folder renamed, removed or cloned into is followed at once.
        m_folderWatch = std::make_unique<WatchFolderWatch>();
        connect(m_folderWatch.get(), &WatchFolderWatch::changed, this, [this] { foldersChangedOnDisk(); });
        co_await rediscoverProjects();
    });
    m_startup.append(QStringLiteral("refreshCache"), [this] { return refreshCache(); });
    m_startup.append(QStringLiteral("setupProvider"), [this] { return setupProvider(); });
}

QCoro::Task<> WibbeltStore::start()
{
    QPointer self(this);
    m_configPending = true;
    QCoro::Task<> steps = m_startup.run(QPointer<QObject>(this));
    co_await steps;
    if (self && m_onFoldersChanged)
        m_onFoldersChanged();
}

WibbeltStore::Batch::Batch(WibbeltStore& store) : m_store(store)
{
    ++m_store.m_batches;
}

WibbeltStore::Batch::~Batch()
{
    if (--m_store.m_batches == 0)
        m_store.touched({});
}

void WibbeltStore::afterWrite(const void* field, bool differs)
{
    if (differs && (field == &m_state.cachedFolders || field == &m_state.discoveredProjects))
        m_pendingRows.add(m_replacing ? ProjectRows::of(m_replacing->first, m_replacing->second)
                                      : ProjectRows::every());
    if (field == &m_state.config || field == &m_state.cachedFolders)
        steeringInputChanged();
    if (differs)
        touched(aspectOf(field));
}

void WibbeltStore::touched(StoreAspects aspects)
{
    m_pending |= aspects;
    if (m_batches == 0)
        emitPending();
}

void WibbeltStore::emitPending()
{
    if (m_pending.testFlag(StoreAspect::Projects) && m_state.isScanning) {
        // One row after another: the views hear of them together, at a bounded rate.
        m_pending.setFlag(StoreAspect::Projects, false);
        m_projectsHeld = true;
        if (!m_projectsRelease.isActive())
            m_projectsRelease.start();
    } else if (m_projectsHeld && !m_state.isScanning) {
        m_pending |= StoreAspect::Projects; // the scan ended: what it held goes with its end
    }
    if (!m_pending)
        return;
    const StoreAspects aspects = std::exchange(m_pending, {});
    if (aspects.testFlag(StoreAspect::Projects)) {
        m_projectsHeld = false;
        m_projectsRelease.stop();
        Q_EMIT projectsChanged(std::exchange(m_pendingRows, {}));
    }
    Q_EMIT changed(aspects);
}

void WibbeltStore::releaseHeldProjects()
{
    if (!m_projectsHeld)
        return;
    if (m_batches > 0) {
        m_projectsRelease.start(); // a batch is open: its end would hold them again
        return;
    }
    m_projectsHeld = false;
    m_pending |= StoreAspect::Projects;
    const StoreAspects aspects = std::exchange(m_pending, {});
    Q_EMIT projectsChanged(std::exchange(m_pendingRows, {}));
    Q_EMIT changed(aspects);
}

StoreAspects WibbeltStore::aspectOf(const void* field) const
{
    const StoreState& s = m_state;
    const struct {
        const void* field;
        StoreAspect aspect;
    } table[] = {
        {&s.config, StoreAspect::Config},
        {&s.cachedFolders, StoreAspect::Projects},
        {&s.discoveredProjects, StoreAspect::Projects},
        {&s.isScanning, StoreAspect::Scan},
        {&s.status, StoreAspect::Status},
        {&s.watchFolderProblem, StoreAspect::Status},
        {&s.currentScanProject, StoreAspect::Scan},
        {&s.selectedProjectIds, StoreAspect::Ticks},
        {&s.scanMode, StoreAspect::Scan},
        {&s.scanTotal, StoreAspect::Scan},
        {&s.scanCompleted, StoreAspect::Scan},
        {&s.agentStatus, StoreAspect::Scan},
        {&s.mainList, StoreAspect::Navigation},
        {&s.mainSelection, StoreAspect::Navigation},
        {&s.mainTab, StoreAspect::Navigation},
        {&s.mainTable, StoreAspect::Navigation},
        {&s.mainSearch, StoreAspect::Navigation},
    };
    for (const auto& entry : table) {
        if (entry.field == field)
            return entry.aspect;
    }
    // A field missing from the table is a programming error; every view re-reads.
    Q_ASSERT_X(false, "WibbeltStore::aspectOf", "state field without an aspect");
    return StoreAspects::fromInt(~0u);
}

void WibbeltStore::steeringInputChanged()
{
    ++m_steeringGeneration;
    // A short log is enough: a cache further behind builds anew anyway. A long scan drops the
    // oldest rows, so that a cache kept up to date goes on redoing only the rows replaced.
    constexpr size_t kept = 256;
    const auto replacing = std::exchange(m_replacing, std::nullopt);
    if (replacing) {
        m_replacedRows.emplace_back(m_steeringGeneration, replacing->first);
        if (m_replacedRows.size() > kept) {
            m_wholeChangeAt = m_replacedRows.front().first;
            m_replacedRows.pop_front();
        }
    } else {
        m_replacedRows.clear();
        m_wholeChangeAt = m_steeringGeneration;
    }
    for (const Hook& hook : m_steeringHooks)
        hook();
}

void WibbeltStore::addSteeringHook(Hook hook)
{
    m_steeringHooks.push_back(std::move(hook));
}

void WibbeltStore::loadConfigNow()
{
    if (!m_configPending)
        return;
    qCInfo(lcStore) << "The configuration is needed before the start-up has read it: read at once";
    adoptConfig(WibbeltConfig::load());
}

void WibbeltStore::adoptConfig(WibbeltConfig config)
{
    m_configPending = false;
    setConfig(std::move(config));
}

std::optional<QSet<QUuid>> WibbeltStore::rowsReplacedSince(qint64 generation) const
{
    if (generation < m_wholeChangeAt || generation > m_steeringGeneration)
        return std::nullopt;
    QSet<QUuid> ids;
    for (auto entry = m_replacedRows.rbegin(); entry != m_replacedRows.rend() && entry->first > generation; ++entry)
        ids.insert(entry->second);
    return ids;
}

void WibbeltStore::changeConfig(const std::function<void(WibbeltConfig&)>& edit)
{
    loadConfigNow();
    WibbeltConfig config = m_state.config;
    edit(config);
    setConfig(std::move(config));
}

void WibbeltStore::reportFailure(const QLoggingCategory& category, const QString& text, const QString& logged,
                                 QtMsgType level)
{
    WibbeltLogger::write(category, level, logged.isEmpty() ? text : logged);
    writeStatus(category, StatusSeverity::Failure, text);
}

void WibbeltStore::reportPartlyFailed(const QLoggingCategory& category, const QString& text, const QString& logged,
                                      QtMsgType level)
{
    WibbeltLogger::write(category, level, logged.isEmpty() ? text : logged);
    writeStatus(category, StatusSeverity::PartlyFailed, text);
}

void WibbeltStore::reportStatus(const QLoggingCategory& category, const QString& text)
{
    writeStatus(category, StatusSeverity::Info, text);
}

void WibbeltStore::reportSuccess(const QLoggingCategory& category, const QString& text)
{
    writeStatus(category, StatusSeverity::Success, text);
}

void WibbeltStore::writeStatus(const QLoggingCategory& category, StatusSeverity severity, const QString& text)
{
    StatusEntry entry{severity, text, QString::fromUtf8(category.categoryName()), now()};
    // The same message again, from whichever feature, keeps the entry as it is, so that no view
    // hears of it.
    const StatusEntry& current = m_state.status;
    if (current.severity == entry.severity && current.text == entry.text)
        entry = current;
    set(&StoreState::status, std::move(entry));
}

Result<void> WibbeltStore::saveConfig()
{
    loadConfigNow();
    Result<void> saved = m_state.config.save();
    if (!saved)
        reportFailure(lcStore(), statusText::notSavedPhrase(QStringLiteral("Settings"), saved.error()), {},
                      QtCriticalMsg);
    return saved;
}

void WibbeltStore::setCachedFolders(std::vector<FolderCache> folders)
{
    m_state.cachedFolders = std::move(folders);
    afterWrite(&m_state.cachedFolders, true);
}

void WibbeltStore::setDesktop(std::shared_ptr<DesktopOpener> desktop)
{
    m_desktop = std::move(desktop);
    // Nothing opened: a failure, with where to look instead.
    m_desktop->setTell([this](const QString& whereToLook) { reportFailure(lcStore(), whereToLook); });
}

void WibbeltStore::setAIProvider(std::shared_ptr<AIProvider> provider)
{
    const bool differs = provider != m_aiProvider;
    m_aiProvider = std::move(provider);
    if (differs)
        touched(StoreAspect::Provider);
}

QCoro::Task<> WibbeltStore::setupProvider()
{
    if (!m_providerSetup)
        co_return;
    QPointer self(this);
    const bool wasSettled = providerSettled();
    ++m_providerSetupsRunning;
    auto setup = m_providerSetup;
    co_await setup();
    if (!self)
        co_return;
    --m_providerSetupsRunning;
    ++m_providerSetupsDone;
    if (providerSettled() != wasSettled)
        touched(StoreAspect::Provider);
}

// Watch folders

QCoro::Task<> WibbeltStore::addFolder(QString path)
{
    const auto& folders = m_state.config.watchedFolders;
    if (std::any_of(folders.begin(), folders.end(), [&](const WatchFolder& folder) { return folder.path == path; }))
        co_return;
    changeConfig([&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(path)); });
    saveConfig();
    QPointer self(this);
    co_await projectsOfFoldersChanged();
    if (self)
        m_scans->autoTriageUnscored();
}

QCoro::Task<> WibbeltStore::removeFolder(QList<qsizetype> positions)
{
    changeConfig([&](WibbeltConfig& config) {
        std::vector<WatchFolder> kept;
        for (qsizetype index = 0; index < qsizetype(config.watchedFolders.size()); ++index)
            if (!positions.contains(index))
                kept.push_back(config.watchedFolders[size_t(index)]);
        config.watchedFolders = std::move(kept);
    });
    saveConfig();
    co_await projectsOfFoldersChanged();
}

QCoro::Task<> WibbeltStore::toggleFolder(QUuid id)
{
    const auto& folders = m_state.config.watchedFolders;
    if (std::none_of(folders.begin(), folders.end(), [&](const WatchFolder& folder) { return folder.id == id; }))
        co_return;
    changeConfig([&](WibbeltConfig& config) {
        auto folder = std::find_if(config.watchedFolders.begin(), config.watchedFolders.end(),
                                   [&](const WatchFolder& candidate) { return candidate.id == id; });
        folder->enabled = !folder->enabled;
    });
    saveConfig();
    co_await projectsOfFoldersChanged();
}

QCoro::Task<> WibbeltStore::projectsOfFoldersChanged()
{
    // Rediscovered first, so that the lists drop the projects of a folder switched off or
    // removed at once, not only at the next scan.
    QPointer self(this);
    co_await rediscoverProjects();
    if (self)
        co_await refreshCache();
}

QCoro::Task<> WibbeltStore::rediscoverProjects()
{
    QPointer self(this);
    using Found = std::pair<std::vector<DiscoveredProject>, std::optional<QString>>;
    const std::function<Found()> discover = [folders = m_state.config.watchedFolders,
                                             previous = m_state.discoveredProjects] {
        return Found{projectDiscovery::discover(folders, previous), projectDiscovery::folderProblems(folders)};
    };
    auto [found, problems] = co_await runOnIoPool(discover);
    if (!self)
        co_return;
    const Batch batch(*this);
    set(&StoreState::discoveredProjects, std::move(found));
    set(&StoreState::watchFolderProblem, std::move(problems));
    if (m_folderWatch)
        m_folderWatch->follow(m_state.config.watchedFolders);
}

QCoro::Task<> WibbeltStore::foldersChangedOnDisk()
{
    QPointer self(this);
    QStringList before;
    for (const DiscoveredProject& project : m_state.discoveredProjects)
        before << project.path;
    co_await rediscoverProjects();
    if (!self)
        co_return;
    QStringList after;
    for (const DiscoveredProject& project : m_state.discoveredProjects)
        after << project.path;
    if (after != before)
        co_await refreshCache();
}

bool WibbeltStore::shouldScan() const
{
    return projectDiscovery::shouldScan(m_state.config, dates::now());
}

// The project cache

QCoro::Task<> WibbeltStore::refreshCache()
{
    QPointer self(this);
    if (m_state.discoveredProjects.empty()) {
        co_await rediscoverProjects();
        if (!self)
            co_return;
    }
    const quint64 startedAt = m_cacheClock;
    const std::function<std::vector<FolderCache>()> read = [projects = m_state.discoveredProjects,
                                                            folders = m_state.config.watchedFolders] {
        std::vector<FolderCache> rows;
        rows.reserve(projects.size());
        for (const auto& project : projects)
            rows.push_back(FolderCache::read(project, folders));
        orderings::sortFolderCache(rows);
        return rows;
    };
    std::vector<FolderCache> rows = co_await runOnIoPool(read);
    if (!self)
        co_return;
    // A row that refreshOne replaced while these files were read is newer than what was read.
    for (FolderCache& row : rows) {
        if (m_rowWrittenAt.value(row.id, 0) <= startedAt)
            continue;
        const auto& cache = m_state.cachedFolders;
        const auto newer = std::find_if(cache.begin(), cache.end(),
                                        [&](const FolderCache& c) { return c.id == row.id; });
        if (newer != cache.end())
            row = *newer;
    }
    setCachedFolders(std::move(rows));
    foldersChanged();
    for (const Hook& hook : m_fullRefreshHooks)
        hook();
}

QCoro::Task<> WibbeltStore::refreshOne(DiscoveredProject project)
{
    QPointer self(this);
    QCoro::Task<FolderCache> reading = readRow(std::move(project));
    FolderCache row = co_await reading;
    if (self)
        replaceRow(std::move(row));
}

QCoro::Task<FolderCache> WibbeltStore::readRow(DiscoveredProject project)
{
    const std::function<FolderCache()> read = [project, folders = m_state.config.watchedFolders] {
        return FolderCache::read(project, folders);
    };
    co_return co_await runOnIoPool(read);
}

void WibbeltStore::replaceRow(FolderCache row)
{
    const QUuid id = row.id;
    QString path = row.path;
    std::vector<FolderCache> cache = std::move(m_state.cachedFolders);
    orderings::insertOrReplace(cache, std::move(row));
    m_rowWrittenAt.insert(id, ++m_cacheClock);
    m_replacing = std::pair(id, std::move(path));
    setCachedFolders(std::move(cache));
    foldersChanged();
    for (const Hook& hook : m_projectRefreshHooks)
        hook();
}

void WibbeltStore::setOnFoldersChanged(Hook hook)
{
    m_onFoldersChanged = std::move(hook);
}

void WibbeltStore::addFullRefreshHook(Hook hook)
{
    m_fullRefreshHooks.push_back(std::move(hook));
}

void WibbeltStore::addProjectRefreshHook(Hook hook)
{
    m_projectRefreshHooks.push_back(std::move(hook));
}

void WibbeltStore::foldersChanged()
{
    if (m_onFoldersChanged)
        m_onFoldersChanged();
}

const std::vector<PriorityProject>& WibbeltStore::prioritizedProjects() const
{
    if (m_priorityCache.generation == m_steeringGeneration)
        return m_priorityCache.list;
    // A few rows replaced since (a decision, one project scanned again): only they are rated
    // again; anything else ranks every project anew.
    constexpr qsizetype fewRows = 16;
    const std::optional<QSet<QUuid>> replaced = m_priorityCache.generation < 0
        ? std::nullopt
        : rowsReplacedSince(m_priorityCache.generation);
    if (replaced && replaced->size() <= fewRows)
        rerate(*replaced);
    else
        m_priorityCache.list = priorityList::prioritized(m_state.cachedFolders, m_state.config);
    m_priorityCache.generation = m_steeringGeneration;
    return m_priorityCache.list;
}

// The ranked list with the rows of `ids` rated again, each put where a full ranking puts it:
// after every higher priority, and among equal ones in the order of the cache.
void WibbeltStore::rerate(const QSet<QUuid>& ids) const
{
    std::vector<PriorityProject>& list = m_priorityCache.list;
    std::erase_if(list, [&ids](const PriorityProject& project) { return ids.contains(project.id); });
    QHash<QUuid, qsizetype> place;
    place.reserve(qsizetype(m_state.cachedFolders.size()));
    for (qsizetype i = 0; i < qsizetype(m_state.cachedFolders.size()); ++i)
        place.insert(m_state.cachedFolders[size_t(i)].id, i);
    for (const QUuid& id : ids) {
        const auto at = place.constFind(id);
        if (at == place.cend())
            continue;
        PriorityProject project = priorityList::rate(m_state.cachedFolders[size_t(*at)], m_state.config);
        const auto before = std::find_if(list.begin(), list.end(), [&](const PriorityProject& other) {
            return other.priority < project.priority
                || (other.priority == project.priority && place.value(other.id) > *at);
        });
        list.insert(before, std::move(project));
    }
}

QStringList WibbeltStore::watchFolderNames() const
{
    QStringList names;
    for (const PriorityProject& project : prioritizedProjects())
        if (!names.contains(project.parentFolder))
            names << project.parentFolder;
    std::sort(names.begin(), names.end());
    return names;
}

qint64 WibbeltStore::pendingTriageCount() const
{
    return std::count_if(m_state.cachedFolders.begin(), m_state.cachedFolders.end(), [](const FolderCache& row) {
        return !(row.data && row.data->retired.value_or(false)) && row.tier() == Tier::Discovered;
    });
}

qint64 WibbeltStore::pendingDeepCount(qint64 minGem) const
{
    return std::count_if(m_state.cachedFolders.begin(), m_state.cachedFolders.end(), [minGem](const FolderCache& row) {
        return row.data && !row.data->retired.value_or(false) && row.tier() == Tier::Triaged
            && row.gemScore().value_or(0) >= minGem;
    });
}

QCoro::Task<std::vector<WibbeltStore::DiscoveredProject>>
WibbeltStore::staleProjects(std::vector<DiscoveredProject> projects, ScanTier stage)
{
    if (projects.empty())
        co_return {};
    // Taken before the first wait: later cache changes do not affect this check.
    const auto stamps = std::make_shared<StampTable>(m_state.cachedFolders, stage);
    const auto stale = std::make_shared<QSet<QUuid>>();
    BoundedTaskGroup checks(freshnessChecksAtOnce);
    for (const DiscoveredProject& project : projects) {
        checks.add([project, stamps, stale]() -> QCoro::Task<> {
            const std::function<Fingerprint()> fingerprint = [path = project.path] {
                return ProjectScanner::fingerprint(path);
            };
            const Fingerprint current = co_await runOnIoPool(fingerprint);
            if (!ProjectScanner::isFresh(stamps->lookup(project.path), current))
                stale->insert(project.id);
        });
    }
    co_await checks.run();
    std::vector<DiscoveredProject> result;
    for (const DiscoveredProject& project : projects)
        if (stale->contains(project.id))
            result.push_back(project);
    co_return result;
}

std::vector<WibbeltStore::DiscoveredProject> WibbeltStore::selectedProjects() const
{
    if (m_state.selectedProjectIds.isEmpty())
        return m_state.discoveredProjects;
    std::vector<DiscoveredProject> selected;
    for (const DiscoveredProject& project : m_state.discoveredProjects)
        if (m_state.selectedProjectIds.contains(project.id))
            selected.push_back(project);
    return selected;
}

void WibbeltStore::toggleSelection(const QUuid& id)
{
    QSet<QUuid> selection = m_state.selectedProjectIds;
    if (!selection.remove(id))
        selection.insert(id);
    set(&StoreState::selectedProjectIds, std::move(selection));
}

void WibbeltStore::scheduleDailyCheck()
{
    m_dailyCheck->schedule();
}

void WibbeltStore::syncLoginItemAtLaunch()
{
    if (!LoginItem::applies())
        return;
    loadConfigNow(); // the user's choice is read below
    if (!m_state.config.launchAtLogin) {
        LoginItem::sync(true); // a failure is logged; the choice is kept all the same
        changeConfig([](WibbeltConfig& config) { config.launchAtLogin = true; });
    } else {
        const bool enabled = LoginItem::status() == LoginItem::Status::enabled;
        changeConfig([enabled](WibbeltConfig& config) { config.launchAtLogin = enabled; });
    }
    saveConfig();
}

Result<void> WibbeltStore::setLaunchAtLogin(bool wanted)
{
    changeConfig([wanted](WibbeltConfig& config) { config.launchAtLogin = wanted; });
    saveConfig();
    return LoginItem::sync(wanted);
}

bool WibbeltStore::launchAtLoginShown() const
{
    if (LoginItem::applies())
        return LoginItem::status() == LoginItem::Status::enabled;
    return m_state.config.launchAtLogin.value_or(true);
}

} // namespace tavrin
