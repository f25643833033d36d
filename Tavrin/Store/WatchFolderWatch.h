#pragma once

// Tells the store when the watch folders change on disk: one of them renamed, removed or made
// again, or a folder added or removed right inside one (a repository cloned there). It waits
// until the disk has been quiet for a moment, so that a clone still being written is seen
// whole and a burst of changes is told once.

#include "Tavrin/Config/WatchFolder.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <vector>

namespace tavrin {

class WatchFolderWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WatchFolderWatch)

public:
    static constexpr int quietMs = 1000;

    explicit WatchFolderWatch(QObject* parent = nullptr);

    // From now on watches the enabled ones of `folders` and the folders that hold them (a
    // watch folder renamed back or made again shows there). Blocking only briefly: it asks
    // whether each folder exists.
    void follow(const std::vector<WatchFolder>& folders);
    QStringList watched() const;

Q_SIGNALS:
    void changed();

private:
    QFileSystemWatcher m_watcher;
    QTimer m_quiet;
};

} // namespace tavrin
