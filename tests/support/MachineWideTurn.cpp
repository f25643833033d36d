#include "tests/support/MachineWideTurn.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrin::test {

MachineWideTurn::MachineWideTurn(const QString& name)
{
    const QByteArray path = QFile::encodeName(QStringLiteral("/tmp/tavrin-tests-") + name + QStringLiteral(".lock"));
    // The machine's own temporary folder, not the test's (TMPDIR is a folder of each test's).
    // A lock needs only a descriptor to read: a file another user made is opened as it is
    // (creating it again would be refused in a folder with the sticky bit).
    int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT)
        descriptor = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return;
    int locked = -1;
    do
        locked = ::flock(descriptor, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        ::close(descriptor);
        return;
    }
    m_descriptor = descriptor;
}

MachineWideTurn::~MachineWideTurn()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor); // lets the lock go
}

} // namespace tavrin::test
