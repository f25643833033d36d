#include "common/FileLock.h"

#include "common/CommonLog.h"
#include "common/GuardedWriteError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrin {

namespace {

[[noreturn]] void fail(const QString& path, int error)
{
    const auto failure = GuardedWriteError::lockFailed(path, QString::fromLocal8Bit(std::strerror(error)));
    qCCritical(lcCommon).noquote() << QString::fromUtf8(failure.what());
    throw failure;
}

} // namespace

FileLock::FileLock(const QString& path)
{
    lockDescriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600), path);
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}

void FileLock::lockDescriptor(int fd, const QString& path)
{
    if (fd < 0)
        fail(path, errno);
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        fail(path, error);
    }
    m_fd = fd;
}

ProjectLock::ProjectLock(const QString& projectFolder)
{
    lockDescriptor(::open(QFile::encodeName(projectFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                   projectFolder);
}

} // namespace tavrin
