/*
 * Puts an awkward file system entry at a path, tells by lstat what stands at a path, and runs work
 * that may hang on a FIFO. A test can take entryAt() before and after the work and compare the
 * two.
 */
#include "tests/support/HostilePlace.h"

#include "common/BoundedRead.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tavrin::test {

void makePlace(Place place, const QString& path, const QString& target, const QByteArray& targetBytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    bool made = false;
    switch (place) {
    case Place::linkToFile:
        writeFile(target, targetBytes);
        made = QFile::link(target, path);
        break;
    case Place::danglingLink:
        made = QFile::link(target, path);
        break;
    case Place::linkToDevice:
        // Root's own null device at `target`: a writer that goes through the link replaces that
        // node, never the machine's /dev/null. Anyone else may point at /dev/null, which they
        // cannot replace.
        if (::geteuid() == 0)
            made = ::mknod(QFile::encodeName(target).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
                && QFile::link(target, path);
        else
            made = QFile::link(QStringLiteral("/dev/null"), path);
        break;
    case Place::fifo:
        made = ::mkfifo(name.constData(), 0600) == 0;
        break;
    case Place::linkToLinkToFile:
        writeFile(target, targetBytes);
        made = QFile::link(target, target + QStringLiteral("-hop"))
            && QFile::link(target + QStringLiteral("-hop"), path);
        break;
    case Place::linkToFifo:
        made = ::mkfifo(QFile::encodeName(target).constData(), 0600) == 0 && QFile::link(target, path);
        break;
    case Place::linkToFolder:
        made = QDir().mkpath(target) && QFile::link(target, path);
        break;
    case Place::linkLoop:
        // A link may name something that does not exist yet, so `target` is made first, pointing
        // to `path`; opening either one then fails with ELOOP.
        made = QFile::link(path, target) && QFile::link(target, path);
        break;
    case Place::linkToOthersFile:
        if (::geteuid() == 0) {
            writeFile(target, targetBytes);
            // Giving a file to another user takes root, and the bytes are written before that.
            made = ::chown(QFile::encodeName(target).constData(), 65534, 65534) == 0 && QFile::link(target, path);
        } else {
            made = QFile::link(QStringLiteral("/etc/passwd"), path);
        }
        break;
    case Place::folder:
        made = QDir().mkpath(path);
        break;
    case Place::pastRecordCap: {
        // Sparse: one byte past the cap takes no room on the disk.
        QFile file(path);
        made = file.open(QIODevice::WriteOnly) && file.resize(files::cap::record + 1);
        break;
    }
    }
    // Links, FIFOs and nodes are not made over a name already taken, so a second call for the same
    // path ends the test program here.
    if (!made)
        qFatal("the fixture %s cannot be made", name.constData());
}

std::optional<Entry> entryAt(const QString& path)
{
    struct stat facts {};
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0)
        return std::nullopt;
    // Just the type bits of the mode are kept: a chmod leaves two entries equal, another inode or
    // type does not.
    return Entry{facts.st_dev, facts.st_ino, facts.st_mode & S_IFMT};
}

bool finishesWithoutBlocking(const std::function<void()>& work, const QString& fifo)
{
    // The future of std::async waits for its thread when destroyed, so blocked work has to be
    // freed before this function can return.
    std::future<void> running = std::async(std::launch::async, work);
    const auto done = [&running] { return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    if (QTest::qWaitFor(done, 20000)) {
        running.get();
        return true;
    }
    // A reader waiting in its open goes on once a writer came and went, and then reads an end.
    while (!done()) {
        // O_NONBLOCK makes this open fail at once (ENXIO) while no reader is there, where a plain
        // open would block this thread too. The loop repeats it because the work may open the FIFO
        // more than once.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
        QTest::qWait(50);
    }
    running.get();
    return false;
}

} // namespace tavrin::test
