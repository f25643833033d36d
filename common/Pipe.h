#pragma once

// A pipe whose two ends are close-on-exec from the start, so that a child started meanwhile by
// another thread cannot inherit them and hold the pipe open.

#include "common/FileDescriptor.h"

#include <QByteArray>

#include <sys/types.h>

namespace tavrin {

struct Pipe final {
    FileDescriptor readEnd;
    FileDescriptor writeEnd;

    // Throws LaunchError when the system has no descriptors left.
    static Pipe make();
};

namespace pipeIo {

// Writes what the pipe takes of `bytes[0, count)` without raising SIGPIPE when the reader has
// gone: -1 with errno EPIPE instead. The result and errno are those of write(2).
ssize_t writeQuietly(int fd, const char* bytes, std::size_t count);

// Sets O_NONBLOCK on `fd`.
void makeNonBlocking(int fd);

} // namespace pipeIo
} // namespace tavrin
