#include "common/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrin {

FileLock::FileLock(const QString& path)
{
    lockDescriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}

void FileLock::lockDescriptor(int fd)
{
    if (fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

ProjectLock::ProjectLock(const QString& projectFolder)
{
    lockDescriptor(::open(QFile::encodeName(projectFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

} // namespace tavrin
