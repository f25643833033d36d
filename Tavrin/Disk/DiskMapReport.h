#pragma once

// One measurement of the start disk: bytes and folder rows per area, with the cache file the
// store keeps the current and one earlier report in between launches.

#include "Tavrin/Disk/DiskArea.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

struct DiskMapEntry final {
    // An absolute folder path, or a pseudo-path for sizes that are no folder ("swap:vm").
    QString path;
    qint64 bytes = 0;

    const QString& id() const { return path; }
    bool operator==(const DiskMapEntry&) const = default;
};

struct DiskMapReport final {
    // When the walks ended and their results began to be attributed.
    QDateTime measuredAt;
    // Whether every folder of the home folder could be read.
    bool fullAccess = false;
    // The used bytes of the start volume the measurement was given.
    qint64 used = 0;
    // By area raw text; keys that are no area are kept but never looked up.
    QMap<QString, qint64> bytesByArea;
    // By area raw text, each list largest first.
    QMap<QString, std::vector<DiskMapEntry>> entriesByArea;
    // Seconds the measurement took; absent when the store did not record it or the file held
    // no usable figure.
    std::optional<double> duration;

    qint64 bytes(DiskArea area) const;
    std::vector<DiskMapEntry> entries(DiskArea area) const;
    // After `freed` bytes went from `key` in the area `area` (raw text): the area shrinks by
    // them, the entry at `key` goes (or only shrinks, when `keepEntry`: a project whose build
    // files went), and an entry holding `key` shrinks; nothing falls below 0.
    void takeFreed(const QString& area, const QString& key, bool keepEntry, qint64 freed);
    // What a removal took from below `path`, from the area whose row holds it (the row stays); false
    // when no row does.
    bool takeFreedBelow(const QString& path, qint64 freed);
    // Bytes moved into the Trash folder `trash`: its row in the protected area grows by them.
    void addToTrash(const QString& trash, qint64 bytes);
    // Areas with more than 0 bytes, largest first; equal sizes keep the areas' order.
    std::vector<DiskArea> areas() const;

    QByteArray toJson() const;
    // Absent for anything but a whole report: every key but "duration" is required.
    static std::optional<DiskMapReport> fromJson(const QByteArray& data);

    bool operator==(const DiskMapReport&) const = default;
};

namespace diskMapCache {

// The cache file of the current report, or of the earlier one.
QString file(bool previous);
// Written atomically; a failure leaves the old file and is not reported.
void save(const DiskMapReport& report, bool previous);
// Absent when the file is missing or holds no whole report.
std::optional<DiskMapReport> load(bool previous);

} // namespace diskMapCache

} // namespace tavrin
