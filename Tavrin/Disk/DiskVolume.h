#pragma once

// A mounted volume's free space and how tight it is, with the mount point the volume pages
// route by. The levels are the disk report's (ok < knapp < kritisch); they also serve as the
// level of memory pressure.

#include "Tavrin/DevSpace/DiskWatch.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

using DiskLevel = DiskWatch::Level;

struct DiskVolume final {
    // The volume's label, or its mount point when it has none.
    QString name;
    QString mountPoint;
    // Bytes an unprivileged user may still write (QStorageInfo::bytesAvailable).
    qint64 free = 0;
    qint64 total = 0;

    // The disk report's level of the same figures.
    DiskLevel level() const { return watched().level(); }
    DiskWatch::Volume watched() const { return {name, free, total}; }
    bool operator==(const DiskVolume&) const = default;
};

namespace diskVolumes {

QString toString(DiskLevel level);
// The distinct volumes holding the paths, in order of first appearance; unreadable paths are skipped.
std::vector<DiskVolume> of(const QStringList& paths);
// The highest level; ok without volumes.
DiskLevel level(const std::vector<DiskVolume>& volumes);
// The volume of the highest level, the least free among equals.
std::optional<DiskVolume> worst(const std::vector<DiskVolume>& volumes);

} // namespace diskVolumes

} // namespace tavrin
