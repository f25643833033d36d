#include "Tavrin/Store/WatchFolderWatch.h"

#include <QFileInfo>
#include <QSet>

namespace tavrin {

WatchFolderWatch::WatchFolderWatch(QObject* parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_quiet, qOverload<>(&QTimer::start));
    connect(&m_quiet, &QTimer::timeout, this, &WatchFolderWatch::changed);
}

void WatchFolderWatch::follow(const std::vector<WatchFolder>& folders)
{
    QSet<QString> wanted;
    for (const WatchFolder& folder : folders) {
        if (!folder.enabled)
            continue;
        const QFileInfo place(folder.path);
        if (place.isDir())
            wanted.insert(place.absoluteFilePath());
        if (const QFileInfo holder(place.absolutePath()); holder.isDir())
            wanted.insert(holder.absoluteFilePath());
    }
    const QStringList current = m_watcher.directories();
    QStringList gone;
    for (const QString& path : current)
        if (!wanted.remove(path))
            gone << path;
    if (!gone.isEmpty())
        m_watcher.removePaths(gone);
    if (!wanted.isEmpty())
        m_watcher.addPaths(QStringList(wanted.begin(), wanted.end()));
}

QStringList WatchFolderWatch::watched() const
{
    return m_watcher.directories();
}

} // namespace tavrin
