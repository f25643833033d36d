#include "common/FileLock.h"

#include "common/CommonLog.h"
#include "common/GuardedWriteError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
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

// Tries `attempt` again and again until the deadline, while it answers EWOULDBLOCK: a blocking
// flock cannot be given a limit.
int retryWithin(std::chrono::milliseconds wait, const std::function<int()>& attempt)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds pause(1);
    for (;;) {
        const int error = attempt();
        if (error != EWOULDBLOCK)
            return error;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return EWOULDBLOCK;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// One try of the lock: 0, EWOULDBLOCK while another holds it (or a signal came), or the error.
int tryLock(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return 0;
    return errno == EINTR ? EWOULDBLOCK : errno;
}

// The paths this program holds a lock of, and which of its threads holds each. A thread takes
// its turn here before it tries the file, so that a try that finds the file held means another
// program holds it: the GUI thread's single try then tells the user the truth.
struct OwnHolds {
    std::mutex mutex;
    std::condition_variable released;
    std::map<QString, std::thread::id> holders;
};

OwnHolds& ownHolds()
{
    static OwnHolds* const holds = new OwnHolds; // outlives every lock, at the quit as well
    return *holds;
}

// How long a thread waits for another thread of this program that holds the same lock: such a
// holder keeps it for one read and one write.
constexpr std::chrono::milliseconds ownHoldWait{2000};

// Takes the lock within `wait`, taking turns with this program's other holders of `path`; a
// thread that already holds it is refused at once instead of waiting for itself.
int lockInTurn(int fd, const QString& path, std::chrono::milliseconds wait)
{
    OwnHolds& holds = ownHolds();
    const auto ownDeadline = std::chrono::steady_clock::now() + std::max(wait, ownHoldWait);
    const std::thread::id self = std::this_thread::get_id();
    const int error = retryWithin(wait, [&] {
        std::unique_lock turn(holds.mutex);
        const bool free = holds.released.wait_until(turn, ownDeadline, [&] {
            const auto holder = holds.holders.find(path);
            return holder == holds.holders.end() || holder->second == self;
        });
        // Held by this thread, or by another of ours past its time: no try would take it.
        if (!free || holds.holders.contains(path))
            return EDEADLK;
        const int tried = tryLock(fd);
        if (tried == 0)
            holds.holders.emplace(path, self);
        return tried;
    });
    return error == EDEADLK ? EWOULDBLOCK : error;
}

// Lets go of `fd`'s lock on `path` and wakes this program's threads waiting for their turn.
void releaseInTurn(int fd, const QString& path)
{
    OwnHolds& holds = ownHolds();
    {
        const std::lock_guard turn(holds.mutex);
        // Let go first, then close: a child forked meanwhile holds a copy of the descriptor until
        // it execs, and closing alone would leave the lock held by that copy.
        ::flock(fd, LOCK_UN);
        ::close(fd);
        holds.holders.erase(path);
    }
    holds.released.notify_all();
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
        releaseInTurn(m_fd, m_path);
}

void FileLock::lockOpenFile(int fd, const QString& path, std::chrono::milliseconds wait)
{
    if (fd < 0)
        fail(path, EBADF);
    const int error = retryWithin(wait, [fd] { return tryLock(fd); });
    if (error == EWOULDBLOCK)
        failHeld(path);
    if (error != 0)
        fail(path, error);
}

void FileLock::lockDescriptor(int fd, const QString& path, std::chrono::milliseconds wait)
{
    if (fd < 0)
        fail(path, errno);
    const int error = lockInTurn(fd, path, wait);
    if (error != 0) {
        ::close(fd);
        if (error == EWOULDBLOCK)
            failHeld(path);
        fail(path, error);
    }
    m_fd = fd;
    m_path = path;
}

ProjectLock::ProjectLock(const QString& projectFolder)
{
    lockDescriptor(::open(QFile::encodeName(projectFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC),
                   projectFolder, wait);
}

} // namespace tavrin
