#include "Tavrin/Store/WatchFolders.h"

#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ProjectDiscovery.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WatchFolderWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

WatchFolders::WatchFolders(WibbeltStore& store) : m_store(store)
{
}

WatchFolders::~WatchFolders() = default;

QCoro::Task<> WatchFolders::addFolder(QString path)
{
    const auto& folders = m_store.state().config.watchedFolders;
    if (std::any_of(folders.begin(), folders.end(), [&](const WatchFolder& folder) { return folder.path == path; }))
        co_return;
    m_store.changeConfig([&](WibbeltConfig& config) { config.watchedFolders.push_back(WatchFolder::create(path)); });
    m_store.saveConfig();
    QPointer self(&m_store);
    co_await projectsOfFoldersChanged();
    if (self)
        m_store.scans().autoTriageUnscored();
}

QCoro::Task<> WatchFolders::removeFolder(QList<qsizetype> positions)
{
    m_store.changeConfig([&](WibbeltConfig& config) {
        std::vector<WatchFolder> kept;
        for (qsizetype index = 0; index < qsizetype(config.watchedFolders.size()); ++index)
            if (!positions.contains(index))
                kept.push_back(config.watchedFolders[size_t(index)]);
        config.watchedFolders = std::move(kept);
    });
    m_store.saveConfig();
    co_await projectsOfFoldersChanged();
}

QCoro::Task<> WatchFolders::toggleFolder(QUuid id)
{
    const auto& folders = m_store.state().config.watchedFolders;
    if (std::none_of(folders.begin(), folders.end(), [&](const WatchFolder& folder) { return folder.id == id; }))
        co_return;
    m_store.changeConfig([&](WibbeltConfig& config) {
        auto folder = std::find_if(config.watchedFolders.begin(), config.watchedFolders.end(),
                                   [&](const WatchFolder& candidate) { return candidate.id == id; });
        folder->enabled = !folder->enabled;
    });
    m_store.saveConfig();
    co_await projectsOfFoldersChanged();
}

QCoro::Task<> WatchFolders::projectsOfFoldersChanged()
{
    // Rediscovered first, so that the lists drop the projects of a folder switched off or
    // removed at once, not only at the next scan.
    QPointer self(&m_store);
    co_await rediscoverProjects();
    if (self)
        co_await m_store.cache().refreshCache();
}

QCoro::Task<> WatchFolders::rediscoverProjects()
{
    QPointer self(&m_store);
    using Found = std::pair<std::vector<DiscoveredProject>, std::optional<QString>>;
    const StoreState& state = m_store.state();
    const std::function<Found()> discover = [folders = state.config.watchedFolders,
                                             previous = state.discoveredProjects] {
        return Found{projectDiscovery::discover(folders, previous), projectDiscovery::folderProblems(folders)};
    };
    auto [found, problems] = co_await runOnIoPool(discover);
    if (!self)
        co_return;
    const WibbeltStore::Batch batch(m_store);
    m_store.set(&StoreState::discoveredProjects, std::move(found));
    m_store.set(&StoreState::watchFolderProblem, std::move(problems));
    if (m_folderWatch)
        m_folderWatch->follow(m_store.state().config.watchedFolders);
}

void WatchFolders::watchDisk()
{
    m_folderWatch = std::make_unique<WatchFolderWatch>();
    QObject::connect(m_folderWatch.get(), &WatchFolderWatch::changed, &m_store, [this] { foldersChangedOnDisk(); });
}

QCoro::Task<> WatchFolders::foldersChangedOnDisk()
{
    QPointer self(&m_store);
    QStringList before;
    for (const DiscoveredProject& project : m_store.state().discoveredProjects)
        before << project.path;
    co_await rediscoverProjects();
    if (!self)
        co_return;
    QStringList after;
    for (const DiscoveredProject& project : m_store.state().discoveredProjects)
        after << project.path;
    if (after != before)
        co_await m_store.cache().refreshCache();
}

bool WatchFolders::shouldScan() const
{
    return projectDiscovery::shouldScan(m_store.state().config, m_store.now());
}

std::vector<WatchFolders::DiscoveredProject> WatchFolders::selectedProjects() const
{
    const StoreState& state = m_store.state();
    if (state.selectedProjectIds.isEmpty())
        return state.discoveredProjects;
    std::vector<DiscoveredProject> selected;
    for (const DiscoveredProject& project : state.discoveredProjects)
        if (state.selectedProjectIds.contains(project.id))
            selected.push_back(project);
    return selected;
}

void WatchFolders::toggleSelection(const QUuid& id)
{
    QSet<QUuid> selection = m_store.state().selectedProjectIds;
    if (!selection.remove(id))
        selection.insert(id);
    m_store.set(&StoreState::selectedProjectIds, std::move(selection));
}

} // namespace tavrin
