#include "Tavrin/DevSpace/CheckTurn.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tavrin {

namespace {

// The bytes of the turns file: the gate a check waiting to go alone holds, and the turn.
constexpr off_t gateByte = 0;
constexpr off_t turnByte = 1;

// Tries a lock of one byte (F_RDLCK shared, F_WRLCK alone, F_UNLCK to let go) without waiting:
// true when had; false while another holds it.
bool tryByte(int fd, off_t byte, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// Opens the turns file, a plain file of the user's own runtime folder, never through a link;
// -1 where there is none.
int openTurns()
{
    const QString path = CheckTurn::path();
    if (path.isEmpty())
        return -1;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          0600);
    struct stat file {};
    if (fd >= 0 && (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Tries the turn once: a shared one only while no check waits to go alone (the gate is free); one
// alone holds the gate until it has the turn.
bool tryTurn(int fd, CheckTurn::Kind kind)
{
    if (kind == CheckTurn::Kind::alone)
        return tryByte(fd, gateByte, F_WRLCK) && tryByte(fd, turnByte, F_WRLCK) && tryByte(fd, gateByte, F_UNLCK);
    if (!tryByte(fd, gateByte, F_RDLCK))
        return false;
    const bool had = tryByte(fd, turnByte, F_RDLCK);
    tryByte(fd, gateByte, F_UNLCK);
    return had;
}

} // namespace

QString CheckTurn::path()
{
    // Looked up once: without XDG_RUNTIME_DIR, Qt warns at every look that it makes a folder of its own.
    static const QString path = [] {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        return runtime.isEmpty() ? QString() : runtime + QStringLiteral("/tavrin-folder-checks.lock");
    }();
    return path;
}

CheckTurn::CheckTurn(Kind kind, std::stop_token stop, std::chrono::milliseconds wait) : m_fd(openTurns())
{
    if (m_fd < 0) {
        m_held = true;
        return;
    }
    // A lock cannot be waited for with a limit: it is tried again and again, soon at first.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::milliseconds pause(1);
    while (!(m_held = tryTurn(m_fd, kind))) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || stop.stop_requested())
            break;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(8));
    }
}

CheckTurn::~CheckTurn()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace tavrin
