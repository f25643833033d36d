#include "common/BeneathRoot.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tavrin::beneath {

namespace {

using Names = QList<QByteArray>;

// The names of `path` below `root`: "." and doubled slashes dropped, ".." kept for the kernel to
// resolve; none when `path` is not absolute or does not begin with root.
std::optional<Names> namesBelow(const QString& root, const QString& path)
{
    if (root.isEmpty() || !path.startsWith(u'/'))
        return std::nullopt;
    const auto parts = [](const QString& text) {
        Names names;
        for (const QByteArray& name : QFile::encodeName(text).split('/'))
            if (!name.isEmpty() && name != ".")
                names.append(name);
        return names;
    };
    const Names base = parts(QDir::cleanPath(root));
    const Names names = parts(path);
    if (names.size() < base.size() || names.mid(0, base.size()) != base)
        return std::nullopt;
    return names.mid(base.size());
}

FileDescriptor openRoot(const QString& root)
{
    // The root is the caller's own anchor: a link naming it is followed.
    return FileDescriptor(::open(QFile::encodeName(root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

FileDescriptor openBeneath(int folder, const Names& names, int flags)
{
    QByteArray relative = names.isEmpty() ? QByteArray(".") : names.join('/');
    return FileDescriptor(
        openAt2(folder, relative.constData(), quint64(flags), RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS));
}

// The deepest existing folder of `names` below the open root and how many names lead to it,
// where the rest is missing and could not lead out once made; not open otherwise.
std::pair<FileDescriptor, qsizetype> deepestFolder(int root, const Names& names)
{
    for (qsizetype reached = names.size(); reached >= 0; --reached) {
        FileDescriptor folder = openBeneath(root, names.mid(0, reached), O_PATH | O_DIRECTORY);
        if (!folder.isOpen()) {
            if (errno == ENOENT)
                continue;
            return {FileDescriptor(), 0};
        }
        const Names missing = names.mid(reached);
        if (missing.contains(".."))
            return {FileDescriptor(), 0};
        // A link at the first missing name (a dangling one) would be followed by whoever makes it.
        struct stat status {};
        if (!missing.isEmpty()
            && ::fstatat(folder.get(), missing.front().constData(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            return {FileDescriptor(), 0};
        return {std::move(folder), reached};
    }
    return {FileDescriptor(), 0};
}

} // namespace

FileDescriptor open(const QString& root, const QString& path, int flags)
{
    const std::optional<Names> names = namesBelow(root, path);
    if (!names) {
        errno = EXDEV;
        return FileDescriptor();
    }
    const FileDescriptor folder = openRoot(root);
    if (!folder.isOpen())
        return FileDescriptor();
    return openBeneath(folder.get(), *names, flags);
}

bool holds(const QString& root, const QString& path)
{
    const std::optional<Names> names = namesBelow(root, path);
    if (!names)
        return false;
    const FileDescriptor folder = openRoot(root);
    if (!folder.isOpen())
        return false;
    if (openBeneath(folder.get(), *names, O_PATH).isOpen())
        return true;
    return errno == ENOENT && deepestFolder(folder.get(), *names).first.isOpen();
}

FileDescriptor folderFor(const QString& root, const QString& path)
{
    const std::optional<Names> names = namesBelow(root, path);
    if (!names || names->isEmpty() || names->last() == "..")
        return FileDescriptor();
    const FileDescriptor anchor = openRoot(root);
    if (!anchor.isOpen())
        return FileDescriptor();
    const Names folders = names->mid(0, names->size() - 1);
    auto [folder, reached] = deepestFolder(anchor.get(), folders);
    for (; folder.isOpen() && reached < folders.size(); ++reached) {
        const QByteArray& name = folders.at(reached);
        if (::mkdirat(folder.get(), name.constData(), 0777) != 0 && errno != EEXIST)
            return FileDescriptor();
        // What was made, or made meanwhile by another, is opened without following anything.
        folder = FileDescriptor(openAt2(folder.get(), name.constData(), O_PATH | O_DIRECTORY,
                                        RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS));
    }
    return std::move(folder);
}

int openAt2(int folder, const char* path, quint64 flags, quint64 resolve)
{
    // A race needs a rename inside the microseconds of one lookup; a hundred in a row do not
    // come, and an EAGAIN that stays is handed on.
    constexpr int tries = 100;
    open_how how{};
    how.flags = flags | O_CLOEXEC;
    how.resolve = resolve;
    long descriptor = -1;
    for (int tried = 0; tried < tries; ++tried) {
        descriptor = ::syscall(SYS_openat2, folder, path, &how, sizeof how);
        if (descriptor >= 0 || errno != EAGAIN)
            break;
    }
    return int(descriptor);
}

QString pathIn(const FileDescriptor& folder, const QString& name)
{
    const QString self = QStringLiteral("/proc/self/fd/") + QString::number(folder.get());
    return name.isEmpty() ? self : self + u'/' + name;
}

} // namespace tavrin::beneath
