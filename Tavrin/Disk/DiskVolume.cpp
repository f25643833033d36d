#include "Tavrin/Disk/DiskVolume.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace tavrin {

DiskLevel DiskVolume::level() const
{
    if (total <= 0)
        return DiskLevel::ok;
    if (free < 10'000'000'000 || double(free) < 0.05 * double(total))
        return DiskLevel::kritisch;
    if (free < 25'000'000'000 || double(free) < 0.10 * double(total))
        return DiskLevel::knapp;
    return DiskLevel::ok;
}

namespace diskVolumes {

QString toString(DiskLevel level)
{
    switch (level) {
    case DiskLevel::ok:
        return QStringLiteral("ok");
    case DiskLevel::knapp:
        return QStringLiteral("knapp");
    case DiskLevel::kritisch:
        return QStringLiteral("kritisch");
    }
    return {};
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
        if (std::any_of(volumes.begin(), volumes.end(),
                        [&mount](const DiskVolume& v) { return v.mountPoint == mount; }))
            continue;
        const QString name = storage.name().isEmpty() ? mount : storage.name();
        volumes.push_back({name, mount, storage.bytesAvailable(), storage.bytesTotal()});
    }
    return volumes;
}

DiskLevel level(const std::vector<DiskVolume>& volumes)
{
    DiskLevel highest = DiskLevel::ok;
    for (const DiskVolume& volume : volumes)
        highest = std::max(highest, volume.level());
    return highest;
}

std::optional<DiskVolume> worst(const std::vector<DiskVolume>& volumes)
{
    std::optional<DiskVolume> found;
    for (const DiskVolume& volume : volumes)
        if (!found || volume.level() > found->level()
            || (volume.level() == found->level() && volume.free < found->free))
            found = volume;
    return found;
}

} // namespace diskVolumes

} // namespace tavrin
