#pragma once

// Sizes folder trees in the process, several folders at once, counting what the disk gives them
// (allocated blocks, as du does): a file with several hard links counts once per walk, a link
// counts itself and is never followed, and the walk never leaves the file system and mount of the
// path it starts from (a mount point below counts nothing). Every folder is opened relative to the
// start's descriptor without following links. Names are bytes as the file system holds them.
// What cannot be read is counted and the walk goes on. Blocking: call it on the I/O pool.

#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>
#include <vector>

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
};

Report walk(const std::vector<std::string>& starts, const Options& options);

} // namespace tavrin::SpaceWalker
