#pragma once

// A cheap look at whether a project changed since a scan stage stamped it: the HEAD commit
// and the newest modification time within three levels of the folder. Taken on demand,
// never stored; a stamp keeps its head and mtime.

#include "Tavrin/Records/ScanStamp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct Fingerprint {
    std::optional<QString> head; // abbreviated commit id of HEAD
    std::optional<double> mtime; // seconds since 1970
    std::optional<double> lastCommit; // commit time of HEAD, seconds since 1970

    // How many levels below the folder the walk looks.
    static constexpr int walkDepth = 3;

    // Two git commands (one gate permit each) and the bounded walk, side by side. Never fails.
    static Fingerprint of(const QString& folder);

    // Raises `newest` to the latest modification time of the entries up to `depth` levels
    // below `folder`, skipping ignoredNames() and everything below them. Folders count like
    // files; `folder`'s own date does not. A folder that cannot be listed is passed over.
    static void walkMtime(const QString& folder, int depth, std::optional<double>& newest);

    // Dependency, build and tool folders, the record file and Finder litter.
    static const QStringList& ignoredNames();

    // Whether nothing changed since `stamp` was taken (1 second tolerance). Does no I/O.
    static bool isFresh(const std::optional<ScanStamp>& stamp, const Fingerprint& fingerprint);

    // The stamp a scan stage stores: taken `at`, with this head and mtime.
    ScanStamp stamp(const QDateTime& at) const;

    bool operator==(const Fingerprint&) const = default;
};

} // namespace tavrin
