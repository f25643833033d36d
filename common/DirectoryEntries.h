#pragma once

// The entries of an open folder straight from the kernel (getdents64), in batches read into a
// buffer the caller keeps: no stream over the listing, and so no system calls beyond the reads
// themselves, for the walks that list many folders.

#include <dirent.h>

#include <span>

namespace tavrin::directoryEntries {

enum class Listed {
    whole, // every entry was handed over
    stopped, // the visitor asked to stop
    failed, // the folder could not be read (to the end)
};

// Hands each entry of `folder` but "." and ".." to `visit` (a const dirent64&) until it answers
// false. `buffer` must hold at least one entry of the longest name.
template <typename Visit>
Listed each(int folder, std::span<char> buffer, Visit&& visit)
{
    for (;;) {
        const ssize_t length = ::getdents64(folder, buffer.data(), buffer.size());
        if (length == 0)
            return Listed::whole;
        if (length < 0)
            return Listed::failed;
        for (ssize_t at = 0; at < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            if (!visit(*entry))
                return Listed::stopped;
        }
    }
}

} // namespace tavrin::directoryEntries
