// git's NUL-separated status through the worktree removal's reader: whatever it accepts names
// files that can be named again, and a rename carries where it came from.

#include "Tavrin/DevSpace/GitStatusListing.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString output = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<std::vector<GitStatusListing::Entry>> entries = GitStatusListing::read(output);
    if (!entries)
        return 0;
    for (const GitStatusListing::Entry& entry : *entries) {
        if (entry.path.isEmpty() || entry.path.contains(QChar(u'\0'))
            || entry.path.contains(QChar::ReplacementCharacter))
            std::abort(); // a name that could not be named again
        const bool moved = entry.index == u'R' || entry.index == u'C' || entry.worktree == u'R'
            || entry.worktree == u'C';
        if (moved != entry.origin.has_value())
            std::abort(); // a rename without its origin, or an origin without a rename
    }
    return 0;
}
