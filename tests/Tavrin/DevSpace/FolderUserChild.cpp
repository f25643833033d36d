#include "tests/Tavrin/DevSpace/FolderUserChild.h"

#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>

namespace tavrin::test {

namespace {

// What the child prints once it holds the file: the file's own line, or the actor's word.
const QByteArray ready = "ready\n";
const QByteArray waiting = "waiting ";

// Uses the folder (argv 2) or the file in it (argv 3) the way argv 1 names, says so, then waits
// for its end. Cued (argv 4), it first says its number and waits for SIGUSR1. A mapped file is
// mapped through the C library and closed, so that only the mapping holds it (Python's own mmap
// keeps a descriptor open). A path descriptor opens nothing for reading. The root is taken in a
// user namespace of its own where the user may not chroot, the working folder kept.
const QString actor = QStringLiteral(
    "import ctypes, os, signal, sys, time\n"
    "way, folder, file, cued = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == 'cued'\n"
    "libc = ctypes.CDLL(None, use_errno=True)\n"
    "if cued:\n"
    "    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGUSR1})\n"
    "    sys.stdout.write('waiting %d\\n' % os.getpid()); sys.stdout.flush()\n"
    "    signal.sigwait({signal.SIGUSR1})\n"
    "if way == 'map':\n"
    "    libc.mmap.restype = ctypes.c_void_p\n"
    "    libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, ctypes.c_int, "
    "ctypes.c_long]\n"
    "    fd = os.open(file, os.O_RDONLY)\n"
    "    address = libc.mmap(None, 4096, 1, 1, fd, 0)\n"
    "    os.close(fd)\n"
    "    if address in (None, ctypes.c_void_p(-1).value): sys.exit('mmap failed')\n"
    "elif way == 'path':\n"
    "    fd = os.open(file, os.O_PATH)\n"
    "elif way == 'open':\n"
    "    held = open(file, 'rb')\n"
    "elif way == 'work':\n"
    "    os.chdir(folder)\n"
    "elif way == 'root':\n"
    "    if os.getuid() != 0:\n"
    "        uid, gid = os.getuid(), os.getgid()\n"
    "        if libc.unshare(0x10000000) != 0: sys.exit('no user namespace: ' + os.strerror(ctypes.get_errno()))\n"
    "        for name, text in (('setgroups', 'deny'), ('uid_map', '0 %d 1' % uid), ('gid_map', '0 %d 1' % gid)):\n"
    "            with open('/proc/self/' + name, 'w') as map: map.write(text)\n"
    "    os.chroot(folder)\n"
    "sys.stdout.write('ready\\n'); sys.stdout.flush()\n"
    "time.sleep(300)\n");

QString heldFile(FolderUserChild::Way way, const QString& folder)
{
    return folder + (way == FolderUserChild::Way::programRun ? QStringLiteral("/sleep") : QStringLiteral("/held.bin"));
}

// The actor's name for a way; empty for a way only another program shows.
QString actorWay(FolderUserChild::Way way)
{
    switch (way) {
    case FolderUserChild::Way::workingFolder:
        return QStringLiteral("work");
    case FolderUserChild::Way::openFile:
        return QStringLiteral("open");
    case FolderUserChild::Way::mappedFile:
        return QStringLiteral("map");
    case FolderUserChild::Way::pathDescriptor:
        return QStringLiteral("path");
    case FolderUserChild::Way::rootFolder:
        return QStringLiteral("root");
    case FolderUserChild::Way::programRun:
        break;
    }
    return {};
}

} // namespace

void FolderUserChild::prepare(Way way, const QString& folder)
{
    const QString file = heldFile(way, folder);
    if (QFileInfo::exists(file))
        return;
    if (way == Way::programRun) {
        QFile::copy(QStringLiteral("/bin/sleep"), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return;
    }
    writeFile(file, ready);
}

FolderUserChild::FolderUserChild(Way way, const QString& folder, Start start) : m_way(way), m_start(start)
{
    const QString file = heldFile(way, folder);
    prepare(way, folder);
    const auto act = [&] {
        m_child = std::make_unique<SpawnedTestChild>(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral("-c"), actor, actorWay(way), folder, file,
                        start == Start::onCue ? QStringLiteral("cued") : QStringLiteral("at once")});
    };
    if (start == Start::onCue) {
        if (actorWay(way).isEmpty()) {
            m_failure = QStringLiteral("this way cannot wait for a cue");
            return;
        }
        act();
        if (!m_child->failure().isEmpty())
            m_failure = m_child->failure();
        else if (!m_child->waitForOutput("\n", 30'000) || !m_child->output().startsWith(waiting))
            m_failure = QStringLiteral("the child never showed it waits: ") + QString::fromUtf8(m_child->output());
        return;
    }
    switch (way) {
    case Way::workingFolder:
        // The working folder is set before the program starts.
        m_child = std::make_unique<SpawnedTestChild>(QStringLiteral("/bin/sleep"), QStringList{QStringLiteral("300")},
                                                     folder);
        m_failure = m_child->failure();
        return;
    case Way::openFile:
        m_child = std::make_unique<SpawnedTestChild>(QStringLiteral("tail"), QStringList{QStringLiteral("-f"), file});
        break;
    case Way::programRun:
        // Run from the folder, working elsewhere: only its memory map holds the program. The
        // spawn returns once the program runs.
        m_child = std::make_unique<SpawnedTestChild>(file, QStringList{QStringLiteral("300")});
        m_failure = m_child->failure();
        return;
    case Way::mappedFile:
    case Way::pathDescriptor:
    case Way::rootFolder:
        act();
        break;
    }
    if (!m_child->failure().isEmpty())
        m_failure = m_child->failure();
    else if (!m_child->waitForOutput(ready, 30'000))
        m_failure = QStringLiteral("the child never showed it holds the file: ") + QString::fromUtf8(m_child->output());
}

FolderUserChild::~FolderUserChild() = default;

QString FolderUserChild::cue()
{
    if (!m_failure.isEmpty() || m_start != Start::onCue)
        return m_failure.isEmpty() ? QStringLiteral("the child waits for no cue") : m_failure;
    const QByteArray said = m_child->output();
    const qint32 pid = said.mid(waiting.size(), said.indexOf('\n') - waiting.size()).toInt();
    if (pid <= 0 || ::kill(pid, SIGUSR1) != 0)
        return QStringLiteral("the child could not be cued: ") + QString::fromUtf8(said);
    if (!m_child->waitForOutput(ready, 30'000))
        return QStringLiteral("the child never showed it uses the folder: ") + QString::fromUtf8(m_child->output());
    return {};
}

QString FolderUserChild::reason(Way way)
{
    switch (way) {
    case Way::workingFolder:
        return QStringLiteral("sleep is running in it");
    case Way::openFile:
        return QStringLiteral("tail has a file in it open");
    case Way::mappedFile:
        return QStringLiteral("python3 has a file in it loaded");
    case Way::programRun:
        return QStringLiteral("sleep has a file in it loaded");
    case Way::pathDescriptor:
        return QStringLiteral("python3 has a file in it open");
    case Way::rootFolder:
        return QStringLiteral("python3 is running in it");
    }
    return {};
}

QString FolderUserChild::reason() const
{
    if (m_start == Start::atOnce)
        return reason(m_way);
    switch (m_way) {
    case Way::workingFolder:
    case Way::rootFolder:
        return QStringLiteral("python3 is running in it");
    case Way::openFile:
    case Way::pathDescriptor:
        return QStringLiteral("python3 has a file in it open");
    case Way::mappedFile:
    case Way::programRun:
        return QStringLiteral("python3 has a file in it loaded");
    }
    return {};
}

} // namespace tavrin::test
