/*
 * Turns paths into the mounted volumes that hold them and ranks those volumes by how tight their
 * space is. level() and worst() both copy the list into a disk report and leave the judgement to
 * it, so no threshold is kept here.
 */
#include "Tavrin/Disk/DiskVolume.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace tavrin {

namespace diskVolumes {

QString toString(DiskLevel level)
{
    return enumToString(level);
}

std::vector<DiskVolume> of(const QStringList& paths)
{
    std::vector<DiskVolume> volumes;
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        const QStorageInfo storage(path);
        if (!storage.isValid() || !storage.isReady())
            continue;
        const QString mount = storage.rootPath();
        // The mount point is the identity, since two volumes may carry the same label.
        if (std::any_of(volumes.begin(), volumes.end(),
                        [&mount](const DiskVolume& v) { return v.mountPoint == mount; }))
            continue;
        const QString name = storage.name().isEmpty() ? mount : storage.name();
        volumes.push_back({name, mount, storage.bytesAvailable(), storage.bytesTotal()});
    }
    return volumes;
}

namespace {

DiskWatch::Report reportOf(const std::vector<DiskVolume>& volumes)
{
    DiskWatch::Report report;
    for (const DiskVolume& volume : volumes)
        report.volumes.push_back(volume.watched());
    return report;
}

} // namespace

DiskLevel level(const std::vector<DiskVolume>& volumes)
{
    return reportOf(volumes).level();
}

std::optional<DiskVolume> worst(const std::vector<DiskVolume>& volumes)
{
    const std::optional<DiskWatch::Volume> found = reportOf(volumes).worst();
    if (!found)
        return std::nullopt;
    // The report knows only name, free and total, so the mount point is recovered by matching
    // those three; volumes equal in all three yield the first. The dereference relies on the
    // report returning an entry unchanged.
    const auto same = std::find_if(volumes.begin(), volumes.end(),
                                   [&found](const DiskVolume& volume) { return volume.watched() == *found; });
    return *same;
}

} // namespace diskVolumes

} // namespace tavrin
