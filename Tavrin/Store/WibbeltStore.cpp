#include "Tavrin/Store/WibbeltStore.h"

#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/LaunchAtLogin.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WatchFolders.h"
#include "common/Dates.h"
#include "common/KeptDefaults.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

WibbeltStore::WibbeltStore(DecisionLedgerStore& ledger, QObject* parent)
    : QObject(parent),
      m_scanner(std::make_shared<ProjectScanner>(ledger)),
      m_desktop(std::make_shared<XdgDesktopOpener>()),
      m_hooks(std::make_unique<StoreHooks>()),
      m_folders(std::make_unique<WatchFolders>(*this)),
      m_cache(std::make_unique<ProjectCache>(*this)),
      m_scans(std::make_unique<ScanStore>(*this)),
      m_ledgerRestore(std::make_unique<LedgerRestore>(*this, ledger)),
      m_dailyCheck(std::make_unique<DailyCheck>()),
      m_search(std::make_unique<SearchStore>(*this))
{
    setDesktop(m_desktop);
    // A settings change the GUI thread could not write at once (another program holds the lock).
    keptDefaults::setTell([this](const QString& text, bool failure) {
        if (failure)
            reportFailure(lcStore(), text, {}, QtCriticalMsg);
        else
            reportStatus(lcStore(), text);
    });
    m_projectsRelease.setSingleShot(true);
    m_projectsRelease.setInterval(projectsIntervalWhileScanning);
    connect(&m_projectsRelease, &QTimer::timeout, this, &WibbeltStore::releaseHeldProjects);
    registerStartupSteps();
    m_cache->addFullRefreshHook([this] { m_ledgerRestore->restoreFromLedger(); });
    m_cache->addFullRefreshHook([this] { m_search->rebuildSearchDocs(); });
    m_cache->addProjectRefreshHook([this](const QString& path) { m_search->rebuildSearchDocsOf(path); });
    m_dailyCheck->setLoginItemSync([this] { LaunchAtLogin(*this).syncAtLaunch(); });
}

WibbeltStore::~WibbeltStore()
{
    keptDefaults::setTell({});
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
        m_folders->watchDisk();
        co_await m_folders->rediscoverProjects();
    });
    m_startup.append(QStringLiteral("refreshCache"), [this] { return m_cache->refreshCache(); });
    m_startup.append(QStringLiteral("setupProvider"), [this] { return setupProvider(); });
}

QCoro::Task<> WibbeltStore::start()
{
    m_configPending = true;
    QCoro::Task<> steps = m_startup.run(QPointer<QObject>(this));
    co_await steps;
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
    m_hooks->runSteeringHooks();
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
                                 std::optional<QtMsgType> level)
{
    if (level)
        WibbeltLogger::write(category, *level, logged.isEmpty() ? text : logged);
    writeStatus(category, StatusSeverity::Failure, text);
}

void WibbeltStore::reportPartlyFailed(const QLoggingCategory& category, const QString& text, const QString& logged,
                                      std::optional<QtMsgType> level)
{
    if (level)
        WibbeltLogger::write(category, *level, logged.isEmpty() ? text : logged);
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
    write(&StoreState::status, std::move(entry));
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
    if (!m_hooks->providerSetup())
        co_return;
    QPointer self(this);
    const bool wasSettled = providerSettled();
    ++m_providerSetupsRunning;
    auto setup = m_hooks->providerSetup();
    co_await setup();
    if (!self)
        co_return;
    --m_providerSetupsRunning;
    ++m_providerSetupsDone;
    if (providerSettled() != wasSettled)
        touched(StoreAspect::Provider);
}

} // namespace tavrin
