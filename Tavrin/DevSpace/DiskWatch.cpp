/*
 * Grades volumes by their free space and sums what build leftovers hold. A report takes its level
 * from its worst volume, so one full disk is enough to raise it.
 */
#include "Tavrin/DevSpace/DiskWatch.h"

#include <QStorageInfo>

#include <numeric>
#include <set>

namespace tavrin::DiskWatch {

namespace {

constexpr qint64 criticalFree = 10'000'000'000;
constexpr qint64 tightFree = 25'000'000'000;

} // namespace

Level Volume::level() const
{
    // Without a total there is no share to compute, and the division below would be by zero.
    if (total <= 0)
        return Level::ok;
    const double share = double(free) / double(total);
    // Either limit is enough: 40 GB free of 1 TB is critical by its 4 percent, and 22 GB free of
    // 200 GB is tight by the fixed limit despite its 11 percent.
    if (share < 0.05 || free < criticalFree)
        return Level::kritisch;
    if (share < 0.10 || free < tightFree)
        return Level::knapp;
    return Level::ok;
}

qint64 ProjectSpace::leftoverBytes() const
{
    return std::accumulate(leftovers.begin(), leftovers.end(), qint64(0),
                           [](qint64 total, const Leftover& leftover) { return total + leftover.bytes; });
}

Level Report::level() const
{
    const std::optional<Volume> volume = worst();
    return volume ? volume->level() : Level::ok;
}

std::optional<Volume> Report::worst() const
{
    std::optional<Volume> current;
    for (const Volume& volume : volumes) {
        // The higher level wins, then the smaller free space; on a full tie the earlier volume
        // stays, as both comparisons are strict.
        if (!current || volume.level() > current->level()
            || (volume.level() == current->level() && volume.free < current->free))
            current = volume;
    }
    return current;
}

qint64 Report::reclaimable() const
{
    return std::accumulate(projects.begin(), projects.end(), qint64(0), [](qint64 total, const ProjectSpace& project) {
        return total + (project.inUse ? 0 : project.leftoverBytes());
    });
}

std::vector<Volume> volumes(const QStringList& paths)
{
    std::vector<Volume> found;
    std::set<QString> seen;
    for (const QString& path : paths) {
        const QStorageInfo storage(path);
        if (!storage.isValid() || storage.rootPath().isEmpty())
            continue;
        if (!seen.insert(storage.rootPath()).second)
            continue;
        // QStorageInfo reports -1 for a size it could not read.
        if (storage.bytesTotal() < 0 || storage.bytesAvailable() < 0)
            continue;
        const QString name = storage.name().isEmpty() ? storage.rootPath() : storage.name();
        found.push_back({name, storage.bytesAvailable(), storage.bytesTotal()});
    }
    return found;
}

} // namespace tavrin::DiskWatch
