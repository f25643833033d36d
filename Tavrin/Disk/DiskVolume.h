#pragma once

// A mounted volume's free space and how tight it is. The level also serves as the level of
// memory pressure: ok < knapp < kritisch.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

enum class DiskLevel { ok = 0, knapp = 1, kritisch = 2 };

struct DiskVolume final {
    // The volume's label, or its mount point when it has none.
    QString name;
    QString mountPoint;
    // Bytes an unprivileged user may still write (QStorageInfo::bytesAvailable).
    qint64 free = 0;
    qint64 total = 0;

    // kritisch below 10 GB or 5 % free, knapp below 25 GB or 10 %; ok for a volume of no size.
    DiskLevel level() const;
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
