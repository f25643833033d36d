#pragma once

// Where an entry lives, as the walkers over folder trees need it: its file system and its mount (a
// bind mount of the same file system has a mount of its own), what it is and what it takes.

#include <QtGlobal>

#include <optional>

#include <sys/types.h>

namespace tavrin {

struct FilePlace final {
    dev_t device = 0;
    quint64 mount = 0;
    bool knowsMount = false;
    mode_t mode = 0;
    uid_t owner = 0;
    nlink_t links = 0;
    ino_t inode = 0;
    // Allocated bytes.
    qint64 bytes = 0;
    // Last modification and last change, in nanoseconds since the epoch.
    qint64 modified = 0;
    qint64 changed = 0;

    bool sameMount(const FilePlace& other) const
    {
        return device == other.device && (!knowsMount || !other.knowsMount || mount == other.mount);
    }
};

// `name` in `folder` (statx's `flags` added), links and automounts never followed; absent with
// errno set when it cannot be looked at.
std::optional<FilePlace> filePlaceOf(int folder, const char* name, int flags);
// An open descriptor's own.
std::optional<FilePlace> filePlaceOf(int descriptor);

} // namespace tavrin
