#include "common/FileLock.h"

#include "common/CommonLog.h"
#include "common/GuardedWriteError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace tavrin {

namespace {

[[noreturn]] void refuse(const GuardedWriteError& failure)
{
    qCCritical(lcCommon).noquote() << QString::fromUtf8(failure.what());
    throw failure;
}

[[noreturn]] void refuse(const QString& path, const QString& reason)
{
    refuse(GuardedWriteError::lockFailed(path, reason));
}

[[noreturn]] void fail(const QString& path, int error)
{
    refuse(path, QString::fromLocal8Bit(std::strerror(error)));
}

[[noreturn]] void failHeld(const QString& path)
{
    refuse(GuardedWriteError::lockHeld(path));
}

// Tries again and again until the deadline: a blocking flock cannot be given a limit.
int lockWithin(int fd, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds pause(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

} // namespace

FileLock::FileLock(const QString& path, std::chrono::milliseconds wait)
{
    lockDescriptor(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600), path,
                   wait);
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}

void FileLock::lockOpenFile(int fd, const QString& path, std::chrono::milliseconds wait)
{
    if (fd < 0)
        fail(path, EBADF);
    const int error = lockWithin(fd, wait);
    if (error == EWOULDBLOCK)
        failHeld(path);
    if (error != 0)
        fail(path, error);
}

void FileLock::lockDescriptor(int fd, const QString& path, std::chrono::milliseconds wait)
{
    if (fd < 0)
        fail(path, errno);
    try {
        lockOpenFile(fd, path, wait);
    } catch (const GuardedWriteError&) {
        ::close(fd);
        throw;
    }
    m_fd = fd;
}

ProjectLock::ProjectLock(const QString& projectFolder)
{
    lockDescriptor(::open(QFile::encodeName(projectFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                   projectFolder, wait);
}

} // namespace tavrin
