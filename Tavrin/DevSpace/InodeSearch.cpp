/*
 * Walks a folder's tree depth first, looking for one file by device and inode. below() opens the
 * top and rules out a folder on another device; Search then lists one folder at a time and keeps
 * the subfolders still to visit on a stack of levels. Between steps, m_here and the top of that
 * stack must describe the same folder: going down opens a child from m_here, going up opens its
 * "..".
 */
#include "Tavrin/DevSpace/InodeSearch.h"

#include "common/DirectoryEntries.h"
#include "common/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::inodeSearch {

namespace {

// Deeper than this the look stops: it cannot tell.
constexpr std::size_t mostDepth = 1 << 14;

// A folder on the way down: what it is, and the folders in it still to look into.
struct Level {
    // Device and inode as fstat gave them when the folder was listed; up() compares them on the
    // way back.
    dev_t device = 0;
    ino_t inode = 0;
    std::vector<std::string> folders;
};

class Search final {
public:
    Search(dev_t device, ino_t inode, std::size_t budget) : m_device(device), m_inode(inode), m_budget(budget) {}

    Found from(FileDescriptor top)
    {
        m_here = std::move(top);
        if (const std::optional<Found> found = list())
            return *found;
        // Each round either leaves a folder with nothing left to visit or tries to enter one more.
        // If the top lists b and then c, c is entered first, ".." leads back to the top, and b
        // follows.
        while (!m_levels.empty()) {
            Level& level = m_levels.back();
            if (level.folders.empty()) {
                m_levels.pop_back();
                if (m_levels.empty())
                    return Found::no;
                if (!up())
                    return Found::cannotTell;
                continue;
            }
            // The name is moved out and popped first, because list() below pushes onto m_levels,
            // which may reallocate and invalidate `level`.
            const std::string name = std::move(level.folders.back());
            level.folders.pop_back();
            // With O_NOFOLLOW, a folder swapped for a link since the listing cannot lead the walk
            // out of the tree: the open fails and the answer is cannotTell.
            FileDescriptor down(::openat(m_here.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            struct stat inside {};
            // A folder deleted since it was listed has nothing left to find, so it is passed over.
            if (!down.isOpen() && errno == ENOENT)
                continue;
            if (!down.isOpen() || ::fstat(down.get(), &inside) != 0 || m_levels.size() >= mostDepth)
                return Found::cannotTell;
            // Another file system mounted here: a removal stops at it.
            if (inside.st_dev != m_device)
                continue;
            m_here = std::move(down);
            if (const std::optional<Found> found = list())
                return *found;
        }
        return Found::no;
    }

private:
    // Goes back to the folder above, which must be the one listed there: a tree that changed
    // under the look tells nothing.
    bool up()
    {
        FileDescriptor above(::openat(m_here.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat known {};
        // If the folder was moved during the walk, ".." is a different parent, and the names left
        // in the level would be looked up in the wrong place.
        if (!above.isOpen() || ::fstat(above.get(), &known) != 0 || known.st_dev != m_levels.back().device
            || known.st_ino != m_levels.back().inode)
            return false;
        m_here = std::move(above);
        return true;
    }

    bool isTheFile(const char* name) const
    {
        struct stat file {};
        return ::fstatat(m_here.get(), name, &file, AT_SYMLINK_NOFOLLOW) == 0 && file.st_dev == m_device
            && file.st_ino == m_inode;
    }

    // Lists the folder at hand: whether the file is in it, or nothing to go on.
    std::optional<Found> list()
    {
        struct stat self {};
        if (::fstat(m_here.get(), &self) != 0)
            return Found::cannotTell;
        Level level{self.st_dev, self.st_ino, {}};
        bool found = false;
        // Returning false ends the listing early, either because the budget is used up or because
        // the file was found.
        const auto listed = directoryEntries::each(m_here.get(), m_entries, [&](const dirent64& entry) {
            if (m_budget == 0)
                return false;
            --m_budget;
            unsigned char type = entry.d_type;
            struct stat unknown {};
            // Some file systems leave d_type unset. Only folder or not matters here, so everything
            // that is no directory is treated as a regular file.
            if (type == DT_UNKNOWN && ::fstatat(m_here.get(), entry.d_name, &unknown, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISDIR(unknown.st_mode) ? DT_DIR : DT_REG;
            // The entry's inode number is compared first, so that the extra system call is made
            // only on a match; isTheFile() then confirms the device too.
            if (type == DT_DIR)
                level.folders.emplace_back(entry.d_name);
            else if (entry.d_ino == m_inode && isTheFile(entry.d_name))
                found = true;
            return !found;
        });
        // Tested before the listing's outcome, since a hit also cuts the listing short.
        if (found)
            return Found::yes;
        if (listed != directoryEntries::Listed::whole)
            return Found::cannotTell;
        m_levels.push_back(std::move(level));
        return std::nullopt;
    }

    dev_t m_device;
    ino_t m_inode;
    // Entries left for the whole tree, not for each folder.
    std::size_t m_budget;
    FileDescriptor m_here;
    std::vector<Level> m_levels;
    alignas(dirent64) std::array<char, 16384> m_entries{}; // filled by the kernel
};

} // namespace

Found below(const QByteArray& folder, dev_t device, ino_t inode, std::size_t budget)
{
    FileDescriptor top(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat place {};
    if (!top.isOpen())
        return errno == ENOENT ? Found::no : Found::cannotTell;
    if (::fstat(top.get(), &place) != 0)
        return Found::cannotTell;
    // The walk never leaves the folder's own device, so a file on another one cannot turn up in
    // it.
    if (place.st_dev != device)
        return Found::no;
    return Search(device, inode, budget).from(std::move(top));
}

} // namespace tavrin::inodeSearch
