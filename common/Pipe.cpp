#include "common/Pipe.h"

#include "common/LaunchError.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>

namespace tavrin {

Pipe Pipe::make()
{
    int ends[2];
#if defined(__linux__)
    const bool made = ::pipe2(ends, O_CLOEXEC) == 0;
#else
    const bool made = ::pipe(ends) == 0 && ::fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0
        && ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0;
#endif
    if (!made)
        throw LaunchError(QString::fromLocal8Bit(std::strerror(errno)));
    return Pipe{FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

namespace pipeIo {

// A write to a pipe without reader raises SIGPIPE on the writing thread. Blocked for the
// write and taken back before the mask is restored, it never reaches the application, whatever
// the application's own handling of SIGPIPE is.
ssize_t writeQuietly(int fd, const char* bytes, std::size_t count)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t written = ::write(fd, bytes, count);
    const int writeError = errno;
    // The reader may also leave during a write that took part of the bytes: SIGPIPE then comes
    // with a partial count, so whatever SIGPIPE is pending now is taken back.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) && !sigismember(&previous, SIGPIPE)) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = writeError;
    return written;
}

void makeNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace pipeIo
} // namespace tavrin
