#include "Tavrin/DevSpace/FolderOpenWatch.h"

#include "common/DirectoryEntries.h"
#include "common/FileDescriptor.h"

#include <QFile>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace tavrin {

namespace {

// What a process does to come to hold something below a folder, and what takes a folder out of
// the watch. The folders' own listing (an access) is not among them.
constexpr uint32_t watchedEvents = IN_OPEN | IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR
    | IN_DONT_FOLLOW;
// Deeper trees than this are not watched: each level holds a descriptor while it is walked.
constexpr int deepestLevel = 32;

std::vector<QByteArray> subfolders(int folder)
{
    std::vector<QByteArray> names;
    alignas(dirent64) std::array<char, 16384> entries; // filled by the kernel
    directoryEntries::each(folder, entries, [&](const dirent64& entry) {
        if (entry.d_type == DT_DIR)
            names.emplace_back(entry.d_name);
        else if (entry.d_type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode))
                names.emplace_back(entry.d_name);
        }
        return true;
    });
    return names;
}

} // namespace

FolderOpenWatch::FolderOpenWatch(const QStringList& folders)
    : m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_touched(std::size_t(folders.size()), true)
{
    if (m_inotify < 0)
        return;
    for (qsizetype index = 0; index < folders.size(); ++index) {
        m_touched[std::size_t(index)] = false;
        watchTree(folders.at(index), int(index));
    }
}

FolderOpenWatch::~FolderOpenWatch()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
}

bool FolderOpenWatch::touched(qsizetype index)
{
    readEvents();
    return m_touched.at(std::size_t(index));
}

void FolderOpenWatch::watchTree(const QString& root, int index)
{
    int watched = 0;
    // Each folder is opened before it is watched, so that the walk's own opens make no event,
    // and listed after, so that a folder made in it meanwhile is either listed or seen made. The
    // watch is put on the very folder opened, through its descriptor.
    const auto walk = [&](const auto& self, int parent, int parentWatch, const QByteArray& name, int level) -> bool {
        if (parentWatch >= 0)
            ++m_ownOpens[{parentWatch, name}];
        const FileDescriptor folder(
            ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.isOpen() || ++watched > mostFoldersPerTree || level > deepestLevel)
            return false;
        const QByteArray opened = "/proc/self/fd/" + QByteArray::number(folder.get());
        const int descriptor = ::inotify_add_watch(m_inotify, opened.constData(), watchedEvents & ~IN_DONT_FOLLOW);
        if (descriptor < 0)
            return false;
        if (std::size_t(descriptor) >= m_treeOf.size())
            m_treeOf.resize(std::size_t(descriptor) + 1);
        // A folder an earlier tree watches already (the same folder given twice) saw its own open.
        if (!m_treeOf[std::size_t(descriptor)].empty())
            ++m_ownOpens[{descriptor, QByteArray()}];
        m_treeOf[std::size_t(descriptor)].push_back(index);
        const std::vector<QByteArray> children = subfolders(folder.get());
        return std::all_of(children.begin(), children.end(), [&](const QByteArray& child) {
            return self(self, folder.get(), descriptor, child, level + 1);
        });
    };
    if (!walk(walk, AT_FDCWD, -1, QFile::encodeName(root), 0))
        m_touched[std::size_t(index)] = true;
}

bool FolderOpenWatch::ownOpen(const inotify_event& event, const char* name)
{
    if ((event.mask & (IN_OPEN | IN_ISDIR)) != (IN_OPEN | IN_ISDIR))
        return false;
    const auto own = m_ownOpens.find({event.wd, QByteArray(name, qsizetype(::strnlen(name, event.len)))});
    if (own == m_ownOpens.end())
        return false;
    if (--own->second == 0)
        m_ownOpens.erase(own);
    return true;
}

void FolderOpenWatch::readEvents()
{
    alignas(inotify_event) std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
        if (length <= 0)
            return;
        for (ssize_t at = 0; at < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            at += ssize_t(sizeof event + event.len);
            if (ownOpen(event, buffer.data() + at - event.len))
                continue;
            if (event.mask & IN_Q_OVERFLOW)
                std::fill(m_touched.begin(), m_touched.end(), true);
            else if (event.wd >= 0 && std::size_t(event.wd) < m_treeOf.size())
                for (const int tree : m_treeOf[std::size_t(event.wd)])
                    m_touched[std::size_t(tree)] = true;
        }
    }
}

} // namespace tavrin
