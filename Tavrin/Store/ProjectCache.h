#pragma once

// The store's project cache as it is read and ranked: every discovered project read again
// (refreshCache) or one (refreshOne, replaceRow), the projects whose stamps are out of date, the
// hooks run after each refresh, and the ranked list with the counts the funnel shows. The rows
// themselves live in the shared state; this part writes them through the store, which tells the
// views which rows changed.

#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Records/ScanTier.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/PriorityProject.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <vector>

namespace tavrin {

class WibbeltStore;

class ProjectCache final {
public:
    using DiscoveredProject = ProjectScanner::DiscoveredProject;
    using Hook = std::function<void()>;
    // Told the folder of the project whose row was replaced.
    using RowHook = std::function<void(const QString& path)>;

    explicit ProjectCache(WibbeltStore& store);
    ProjectCache(const ProjectCache&) = delete;
    ProjectCache& operator=(const ProjectCache&) = delete;

    // refreshCache() re-reads every discovered project, refreshOne() one.
    QCoro::Task<> refreshCache();
    QCoro::Task<> refreshOne(DiscoveredProject project);
    // The project's row as its files say now, read on a worker; replaceRow() puts it in.
    QCoro::Task<FolderCache> readRow(DiscoveredProject project);
    // Puts a project's freshly read row into the cache, as refreshOne() does once it has read it.
    void replaceRow(FolderCache row);
    // The given projects whose stamp of `stage` is missing or out of date, in input order.
    QCoro::Task<std::vector<DiscoveredProject>> staleProjects(std::vector<DiscoveredProject> projects, ScanTier stage);

    // Run after every full refresh, in the order added (the ledger restore is the first).
    void addFullRefreshHook(Hook hook);
    // Run after refreshOne or replaceRow has replaced a project's row, in the order added.
    void addProjectRefreshHook(RowHook hook);

    // Every cached project ranked; kept until the steering generation moves on, then only the
    // rows replaced since are rated again where that is all that changed.
    const std::vector<PriorityProject>& prioritizedProjects() const;
    // How often every project was ranked anew.
    qint64 fullRankings() const;
    QStringList watchFolderNames() const;
    qint64 pendingTriageCount() const;
    qint64 pendingDeepCount(qint64 minGem) const;
    // Each project's place among the cached rows, kept between calls: taken anew only when one of
    // the `replaced` projects no longer stands at its place or the count of rows changed. Holds
    // fewer entries than there are rows when a project has two.
    const QHash<QUuid, qsizetype>& placesAfter(const QSet<QUuid>& replaced) const;

private:
    bool rerate(const QSet<QUuid>& ids) const;

    WibbeltStore& m_store;
    std::vector<Hook> m_fullRefreshHooks;
    std::vector<RowHook> m_projectRefreshHooks;
    // When each cached row was last replaced by refreshOne, so that a full refresh that read
    // its files earlier does not put an older copy back.
    QHash<QUuid, quint64> m_rowWrittenAt;
    quint64 m_cacheClock = 0;
    struct PriorityCache {
        qint64 generation = -1;
        std::vector<PriorityProject> list;
        QHash<QUuid, qsizetype> places; // each project's row in the cache; empty until a rerate needs it
        qint64 fullRankings = 0;
    };
    mutable PriorityCache m_priorityCache;
};

} // namespace tavrin
