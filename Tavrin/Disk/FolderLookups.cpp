/*
 * Fetches folder facts and child rows in the background and caches them by path, so the getters
 * only hand out what is already there. Both loaders take the same route: mark the path as taken,
 * run the disk read through runOnIoPool on copied values, then store the result and emit a signal.
 * The marks are an empty text in m_facts and an entry in m_childrenLoading; they keep repeated
 * calls from starting a second read.
 */
#include "Tavrin/Disk/FolderLookups.h"

#include "Tavrin/Disk/DiskMapMeasure.h"
#include "Tavrin/Disk/FolderGuide.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "common/RunOnIoPool.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace tavrin {

FolderLookups::FolderLookups(WibbeltStore& store, Clock now, QObject* parent)
    : QObject(parent), m_store(store), m_now(std::move(now))
{
}

void FolderLookups::loadFacts(const std::vector<DiskMapEntry>& entries)
{
    const QString home = locations::homeDir();
    QStringList selected;
    for (const DiskMapEntry& entry : entries)
        if (!m_facts.contains(entry.path) && entry.path.startsWith(u'/') && !FolderGuide::about(entry.path, home)
            && !selected.contains(entry.path))
            selected << entry.path;
    if (selected.isEmpty())
        return;
    // The empty text goes in before the job starts, so a call made meanwhile skips the path. A
    // fact that turns out empty stays that way and is not looked up again.
    for (const QString& path : selected)
        m_facts.insert(path, QString());
    QStringList watched;
    for (const WatchFolder& folder : m_store.state().config.watchedFolders)
        watched << folder.path;
    // The lambda captures nothing because its closure is gone once the coroutine suspends, while
    // parameters live on in the coroutine frame. The QPointer turns null if the object is
    // destroyed while the job runs.
    [](QPointer<FolderLookups> self, QStringList paths, QString home, QDateTime at,
       QStringList watched) -> QCoro::Task<> {
        auto job = [paths, home, at, watched] {
            std::vector<std::pair<QString, QString>> found;
            for (const QString& path : paths)
                found.emplace_back(path, FolderGuide::facts(path, home, at, watched));
            return found;
        };
        const auto found = co_await runOnIoPool(std::move(job));
        if (!self)
            co_return;
        for (const auto& [path, fact] : found)
            self->m_facts.insert(path, fact);
        Q_EMIT self->factsChanged();
    }(QPointer(this), selected, home, m_now(), watched);
}

void FolderLookups::loadChildren(const QString& folder)
{
    if (m_children.contains(folder) || m_childrenLoading.contains(folder))
        return;
    m_childrenLoading.insert(folder);
    Q_EMIT childrenChanged();
    [](QPointer<FolderLookups> self, QString path) -> QCoro::Task<> {
        auto job = [path] { return DiskMap::children(path); };
        auto rows = co_await runOnIoPool(std::move(job));
        if (!self)
            co_return;
        self->m_children[path] = std::move(rows); // QHash::insert would copy them
        self->m_childrenLoading.remove(path);
        Q_EMIT self->childrenChanged();
    }(QPointer(this), folder);
}

} // namespace tavrin
