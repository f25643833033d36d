#pragma once

// What deleted projects left in cloud services and in Docker, which the program cannot remove
// and so remembers: one entry per project folder, newest first, and per folder the traces the
// user has already dealt with, so that a later scan of it does not bring them back. Stored as
// "cleanup.json" in the support folder.
//
// Reading keeps what it can: an entry or a trace that does not decode is dropped, the rest of
// the list stays, and the file is then copied aside before the next save replaces it.

#include "Tavrin/Lifecycle/CleanupEntry.h"
#include "common/Result.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct CleanupList {
    std::vector<CleanupEntry> entries; // newest first
    std::optional<QMap<QString, QStringList>> resolved; // per folder, the ids dealt with

    // The file "cleanup.json" directly in the support folder, the same for every build.
    static QString defaultPath();

    // A new entry for a folder replaces the folder's old one, without the traces already dealt
    // with; an entry left without traces only removes the old one.
    void add(CleanupEntry entry);
    // Records the id for the folder and takes its traces with that id out of the folder's entry
    // (the entry goes with its last trace); nothing for a folder without an entry.
    void resolve(const QString& projectPath, const QString& traceId);
    int openCount() const;

    QByteArray fileBytes() const;

    struct Loaded;
    // The list in `path`; empty when the file is missing or not a JSON object.
    static Loaded load(const QString& path);
    // The whole list, atomically; a file that did not read whole is copied aside first.
    Result<void> save(const QString& path, bool keepUnreadable) const;

    bool operator==(const CleanupList&) const = default;
};

struct CleanupList::Loaded {
    CleanupList list;
    // The file held something that was not read (not JSON, or an entry or trace dropped): it is
    // kept aside before it is replaced.
    bool unreadable = false;
    QStringList dropped; // why, for the log
};

} // namespace tavrin
