#include "common/OwnFolders.h"

#include "common/FileDescriptor.h"
#include "common/Locations.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrin::ownFolders {

namespace {

mode_t narrowed(mode_t mode)
{
    return mode & 0700;
}

} // namespace

QStringList all()
{
    return {locations::supportDir(), locations::logDir(), locations::cacheDir(), locations::configDir()};
}

QString containing(const QString& path)
{
    const QString cleaned = QDir::cleanPath(path);
    for (const QString& own : all())
        if (cleaned == own || cleaned.startsWith(own + QLatin1Char('/')))
            return own;
    return {};
}

bool contains(const QString& path)
{
    return !containing(path).isEmpty();
}

void keepOwnersOnly(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat facts {};
    if (!contains(path) || ::lstat(name.constData(), &facts) != 0 || facts.st_uid != ::geteuid()
        || !(S_ISDIR(facts.st_mode) || S_ISREG(facts.st_mode)) || (facts.st_mode & 077) == 0)
        return;
    // Changed through a descriptor of the very file looked at: a link or a FIFO put in its place
    // meanwhile is neither followed nor waited for.
    const FileDescriptor opened(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now {};
    if (opened.isOpen() && ::fstat(opened.get(), &now) == 0 && now.st_dev == facts.st_dev && now.st_ino == facts.st_ino)
        ::fchmod(opened.get(), narrowed(now.st_mode));
    else if (!opened.isOpen() && errno == EACCES) // one its owner cannot read: by name, never through a link
        ::fchmodat(AT_FDCWD, name.constData(), narrowed(facts.st_mode), AT_SYMLINK_NOFOLLOW);
}

void keepOwnersOnly(int descriptor)
{
    struct stat facts {};
    if (::fstat(descriptor, &facts) == 0 && facts.st_uid == ::geteuid() && (facts.st_mode & 077) != 0)
        ::fchmod(descriptor, narrowed(facts.st_mode));
}

void keepAllOwnersOnly()
{
    for (const QString& own : all())
        keepOwnersOnly(own);
}

} // namespace tavrin::ownFolders
