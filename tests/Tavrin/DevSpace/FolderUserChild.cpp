#include "tests/Tavrin/DevSpace/FolderUserChild.h"

#include "tests/support/TestEnv.h"

#include <QFile>
#include <QFileInfo>

namespace tavrin::test {

namespace {

// What the child prints once it holds the file: the file's own line, or the mapper's word.
const QByteArray ready = "ready\n";

// Maps the file through the C library and closes the file, so that only the mapping holds it
// (Python's own mmap keeps a descriptor open), says so, then waits for its end.
const QString mapper = QStringLiteral(
    "import ctypes, os, sys, time\n"
    "libc = ctypes.CDLL(None)\n"
    "libc.mmap.restype = ctypes.c_void_p\n"
    "libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_long]\n"
    "fd = os.open(sys.argv[1], os.O_RDONLY)\n"
    "address = libc.mmap(None, 4096, 1, 1, fd, 0)\n"
    "os.close(fd)\n"
    "if address in (None, ctypes.c_void_p(-1).value): sys.exit('mmap failed')\n"
    "sys.stdout.write('ready\\n'); sys.stdout.flush()\n"
    "time.sleep(300)\n");

// Holds a path descriptor of the file, which opens nothing for reading, says so, then waits.
const QString pathHolder = QStringLiteral("import os, sys, time\n"
                                          "fd = os.open(sys.argv[1], os.O_PATH)\n"
                                          "sys.stdout.write('ready\\n'); sys.stdout.flush()\n"
                                          "time.sleep(300)\n");

QString heldFile(FolderUserChild::Way way, const QString& folder)
{
    return folder + (way == FolderUserChild::Way::programRun ? QStringLiteral("/sleep") : QStringLiteral("/held.bin"));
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

FolderUserChild::FolderUserChild(Way way, const QString& folder)
{
    const QString file = heldFile(way, folder);
    prepare(way, folder);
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
    case Way::mappedFile:
        m_child = std::make_unique<SpawnedTestChild>(QStringLiteral("/usr/bin/python3"),
                                                     QStringList{QStringLiteral("-c"), mapper, file});
        break;
    case Way::programRun:
        // Run from the folder, working elsewhere: only its memory map holds the program. The
        // spawn returns once the program runs.
        m_child = std::make_unique<SpawnedTestChild>(file, QStringList{QStringLiteral("300")});
        m_failure = m_child->failure();
        return;
    case Way::pathDescriptor:
        m_child = std::make_unique<SpawnedTestChild>(QStringLiteral("/usr/bin/python3"),
                                                     QStringList{QStringLiteral("-c"), pathHolder, file});
        break;
    }
    if (!m_child->failure().isEmpty())
        m_failure = m_child->failure();
    else if (!m_child->waitForOutput(ready, 30'000))
        m_failure = QStringLiteral("the child never showed it holds the file: ") + QString::fromUtf8(m_child->output());
}

FolderUserChild::~FolderUserChild() = default;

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
    }
    return {};
}

} // namespace tavrin::test
