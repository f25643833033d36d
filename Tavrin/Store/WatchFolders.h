#pragma once

// The store's watch folders and the projects found in them: a folder added, removed or switched
// on or off (each saved, its projects found again and read into the cache), the projects
// discovered again, the disk followed once the start-up watches it, and the ticked projects.
// The folders live in the configuration and the projects in the shared state: this part writes
// them through the store.

#include "Tavrin/Records/ProjectScanner.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <vector>

namespace tavrin {

class WatchFolderWatch;
class WibbeltStore;

class WatchFolders final {
public:
    using DiscoveredProject = ProjectScanner::DiscoveredProject;

    explicit WatchFolders(WibbeltStore& store);
    ~WatchFolders();
    WatchFolders(const WatchFolders&) = delete;
    WatchFolders& operator=(const WatchFolders&) = delete;

    QCoro::Task<> addFolder(QString path);
    QCoro::Task<> removeFolder(QList<qsizetype> positions);
    QCoro::Task<> toggleFolder(QUuid id);
    QCoro::Task<> rediscoverProjects();
    bool shouldScan() const;
    // From now on a folder renamed, removed or cloned into is followed at once (the start-up
    // calls it, so that only the running application watches the disk).
    void watchDisk();

    // The ticked projects, or every discovered one when none is ticked.
    std::vector<DiscoveredProject> selectedProjects() const;
    void toggleSelection(const QUuid& id);

private:
    // After the watch folders changed: the projects found in them now, read into the cache.
    QCoro::Task<> projectsOfFoldersChanged();
    // After the disk changed in or around a watch folder: the cache is read again only when
    // the projects found there changed.
    QCoro::Task<> foldersChangedOnDisk();

    WibbeltStore& m_store;
    std::unique_ptr<WatchFolderWatch> m_folderWatch;
};

} // namespace tavrin
