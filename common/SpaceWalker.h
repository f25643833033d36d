#pragma once

// Sizes folder trees in the process, several folders at once, counting what the disk gives them
// (allocated blocks, as du does): a file with several hard links counts once per walk, a link
// counts itself and is never followed, and the walk never leaves the file system and mount of the
// path it starts from (a mount point below counts nothing). Every folder is opened relative to the
// start's descriptor without following links. Names are bytes as the file system holds them.
// What cannot be read is counted and the walk goes on. Blocking: call it on the I/O pool.
//
// With a memory (common/WalkMemory.h) a folder whose times did not change since a walk listed it
// is taken from there, its sub-folders still opened and looked at; a folder so taken that counted
// a file alone which the walk met under another name too is listed again as the walk ends, so
// that the file counts once. An idle walk runs on threads of its own at background priority
// (common/BackgroundPriority.h), so that it never holds up the user's own work.

#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace tavrin {
class WalkMemory;
}

namespace tavrin::SpaceWalker {

struct Folder final {
    // The start's path as given, then "/" and the names below it.
    std::string path;
    qint64 bytes = 0;
    bool operator==(const Folder&) const = default;
};

struct Options final {
    // 0 lists the starts only, 1 their direct sub-folders too, and so on; deeper folders still count.
    int depth = 0;
    // Folders read at once; 0 lets the walk choose by the machine's cores.
    std::size_t width = 0;
    std::stop_token stop;
    // Past it the walk ends as if stopped.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // Once the bytes counted reach it (above 0) the walk ends as if stopped, with `enough` set:
    // for a caller that needs to know only whether a tree is that large.
    qint64 enough = 0;
    // Where folders' listings are taken from and kept; none lists every folder.
    WalkMemory* memory = nullptr;
    // Every folder is listed, and what is found is kept in the memory for later walks.
    bool afresh = false;
    // At idle I/O and CPU priority, on threads the walk starts for itself.
    bool idle = false;
    // Called on the reading thread before each folder is listed: a seam for tests.
    std::function<void()> beforeListing;
};

struct Report final {
    // Each start that exists (a file or link starting a walk is listed with its own size), and
    // every folder below it down to the depth; in no particular order.
    std::vector<Folder> folders;
    // Entries that could not be read or looked at (permission denied and the like); a folder that
    // cannot be opened still counts its own blocks, as du counts it.
    qint64 unreadable = 0;
    // The stop or the deadline ended the walk: the sizes are short.
    bool stopped = false;
    // The bytes counted reached Options::enough (the walk may have ended there).
    bool enough = false;
    // Folders whose entries were read, and folders taken from the memory.
    qint64 listed = 0;
    qint64 recalled = 0;
};

Report walk(const std::vector<std::string>& starts, const Options& options);

// The options of the application's background walks: its memory, at idle priority, once the
// application has named the memory's file (WalkMemory::keepIn); plain options before that, as in
// tests and benchmarks, which measure the walk itself. While the user waits, at normal priority.
Options backgroundOptions();

// While one lives, the user waits for the walks (their own "Measure Again"): those that begin
// run at normal priority, beside the user's other work rather than after it.
class UserWaits final {
public:
    UserWaits();
    ~UserWaits();
    UserWaits(const UserWaits&) = delete;
    UserWaits& operator=(const UserWaits&) = delete;
};

} // namespace tavrin::SpaceWalker
