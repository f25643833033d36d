#include "Tavrin/DevSpace/FolderUsers.h"
#include "common/FileDescriptor.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/SpawnedTestChild.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace tavrin;

namespace {

// One part of a deep path: the longest name most file systems take is 255 bytes.
const QByteArray part(250, 'd');

// Goes down `parts` folders named `part` from the folder argv 2, makes "held.bin" at the bottom,
// and uses it as argv 1 says: works there, holds the file open or has it mapped (through the C
// library, the descriptor closed), working at "/" for the last two. Every step is relative: no
// call is handed the whole path, which the kernel would refuse.
const QString holder = QStringLiteral(
    "import ctypes, os, sys, time\n"
    "way, top, parts, part = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]\n"
    "os.chdir(top)\n"
    "for _ in range(parts): os.chdir(part)\n"
    "with open('held.bin', 'wb') as made: made.write(b'held' * 1024)\n"
    "if way == 'open':\n"
    "    held = open('held.bin', 'rb')\n"
    "elif way == 'map':\n"
    "    libc = ctypes.CDLL(None, use_errno=True)\n"
    "    libc.mmap.restype = ctypes.c_void_p\n"
    "    libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, ctypes.c_int, "
    "ctypes.c_long]\n"
    "    fd = os.open('held.bin', os.O_RDONLY)\n"
    "    address = libc.mmap(None, 4096, 1, 1, fd, 0)\n"
    "    os.close(fd)\n"
    "    if address in (None, ctypes.c_void_p(-1).value): sys.exit('mmap failed')\n"
    "if way != 'work':\n"
    "    os.chdir('/')\n"
    "sys.stdout.write('ready\\n'); sys.stdout.flush()\n"
    "time.sleep(300)\n");

// Goes down argv 2 folders named argv 3 from the folder argv 1 and works there, holding nothing
// else: a file of its own held even for a moment would be looked for in the whole tree.
const QString worker = QStringLiteral("import os, sys, time\n"
                                      "os.chdir(sys.argv[1])\n"
                                      "for _ in range(int(sys.argv[2])): os.chdir(sys.argv[3])\n"
                                      "sys.stdout.write('ready\\n'); sys.stdout.flush()\n"
                                      "time.sleep(300)\n");

// Makes `parts` folders named `name`, each in the one before, below `top`; false when one cannot be made.
bool makeDeep(const QString& top, int parts, const QByteArray& name = part)
{
    FileDescriptor at(::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (int made = 0; made < parts && at.isOpen(); ++made) {
        if (::mkdirat(at.get(), name.constData(), 0700) != 0)
            return false;
        at = FileDescriptor(::openat(at.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    return at.isOpen();
}

// The folder DeepFolderChecker checks, and how many looks of it must meet the user it expects.
constexpr char checkedVariable[] = "TAVRIN_DEEP_CHECKED_FOLDER";
// The runtime folder the checkers share, as the user's processes do: each test process has a
// home of its own.
constexpr char runtimeVariable[] = "TAVRIN_DEEP_CHECKERS_RUNTIME";
constexpr int looksMeetingTheUser = 150;

// Empties the folder behind `folder` however deep it goes, relative at every step.
void removeBelow(int folder)
{
    std::vector<std::string> names;
    if (DIR* listing = ::fdopendir(::dup(folder))) {
        while (const dirent* entry = ::readdir(listing))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.emplace_back(entry->d_name);
        ::closedir(listing);
    }
    for (const std::string& name : names) {
        if (::unlinkat(folder, name.c_str(), 0) == 0)
            continue;
        const FileDescriptor below(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (below.isOpen())
            removeBelow(below.get());
        ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    }
}

} // namespace

// The in-use check meets processes that use a folder far below a removal candidate, past the path
// length the kernel writes into /proc's links (4,096 bytes) or a memory map's line fits the
// check's buffer (16 KiB): it keeps the candidate, the place told by what it is where the kernel
// names no path for it, and never takes the unreadable for "not in use".
class DeepFolderUsersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    QString folder(const QString& name) const { return m_root->path() + u'/' + name; }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_root->path()).mkpath(u"candidate"_qs) && QDir(m_root->path()).mkpath(u"beside"_qs));
    }
    void cleanup()
    {
        const FileDescriptor root(
            ::open(QFile::encodeName(m_root->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (root.isOpen())
            removeBelow(root.get());
        m_root.reset();
    }

    void aDeepUserKeepsTheCandidate_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("reason");
        // The cheap check reads no memory maps.
        QTest::addColumn<bool>("cheapCheckSees");
        const QString working = u"python3 is running in it"_qs;
        const QString open = u"python3 has a file in it open"_qs;
        QTest::newRow("working past 4 KiB") << u"work"_qs << 4'200 << working << true;
        QTest::newRow("working past 8 KiB") << u"work"_qs << 8'300 << working << true;
        QTest::newRow("file open past 4 KiB") << u"open"_qs << 4'200 << open << true;
        QTest::newRow("file open past 8 KiB") << u"open"_qs << 8'300 << open << true;
        QTest::newRow("file mapped past 16 KiB")
            << u"map"_qs << 17'000 << u"python3 has a file in it loaded"_qs << false;
    }
    void aDeepUserKeepsTheCandidate()
    {
        QFETCH(QString, way);
        QFETCH(int, bytes);
        QFETCH(QString, reason);
        QFETCH(bool, cheapCheckSees);
        const QString candidate = folder(u"candidate"_qs);
        const QString beside = folder(u"beside"_qs);
        const int parts = (bytes - int(candidate.size())) / int(part.size() + 1) + 1;
        QVERIFY(int(candidate.size()) + parts * int(part.size() + 1) > bytes);
        QVERIFY(makeDeep(candidate, parts));
        test::SpawnedTestChild child(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), holder, way, candidate, QString::number(parts), QString::fromLatin1(part)});
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        QVERIFY2(child.waitForOutput("ready\n", 30'000), child.output().constData());

        const QString free = u"not in use"_qs;
        QCOMPARE(FolderUsers::inUse(candidate).value_or(free), reason);
        QCOMPARE(FolderUsers::workingOrOpenIn(candidate).value_or(free), cheapCheckSees ? reason : free);
        // Told by what it is, the place keeps the candidate only, not the folder beside it.
        QCOMPARE(FolderUsers::usedEach({candidate, beside}), std::optional(std::vector<bool>{true, false}));
        QCOMPARE(FolderUsers::inUse(beside).value_or(free), free);
    }

    // Two checks of one folder at once, as the tray's and the MCP server's meet (both started
    // before the user, so /proc lists either to the other first): each finds the process working
    // far down in it, past the path the kernel names, and never the other check's look at it.
    // The way up from the user's place is 600 folders long, so that a look that held it would
    // hold it long enough to be met. Where another process holds a file past the path the kernel
    // names, in a folder beside, each check looks for that file down the candidate's tree: the
    // other check must not meet that look either.
    void twoChecksAtOnceFindOnlyTheUser_data()
    {
        QTest::addColumn<bool>("deepFileBeside");
        QTest::newRow("no other deep place") << false;
        QTest::newRow("a file held open far down beside") << true;
    }
    void twoChecksAtOnceFindOnlyTheUser()
    {
        QFETCH(bool, deepFileBeside);
        std::unique_ptr<test::SpawnedTestChild> besideHolder;
        if (deepFileBeside) {
            const QString beside = folder(u"beside"_qs);
            const int besideParts = (4'200 - int(beside.size())) / int(part.size() + 1) + 1;
            QVERIFY(makeDeep(beside, besideParts));
            besideHolder = std::make_unique<test::SpawnedTestChild>(
                QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral("-c"), holder, u"open"_qs, beside, QString::number(besideParts),
                            QString::fromLatin1(part)});
            QVERIFY2(besideHolder->failure().isEmpty(), qPrintable(besideHolder->failure()));
            QVERIFY2(besideHolder->waitForOutput("ready\n", 30'000), besideHolder->output().constData());
        }
        const QString candidate = folder(u"candidate"_qs);
        const QByteArray name("ddddddd");
        const int parts = 600;
        QVERIFY(candidate.size() + parts * (name.size() + 1) > 4096);
        QVERIFY(makeDeep(candidate, parts, name));
        const test::ScopedVariable checked(checkedVariable, QFile::encodeName(candidate));
        const test::ScopedVariable runtime(runtimeVariable, qgetenv("XDG_RUNTIME_DIR"));
        std::vector<std::unique_ptr<test::SpawnedTestChild>> checks;
        for (int check = 0; check < 2; ++check) {
            checks.push_back(std::make_unique<test::SpawnedTestChild>(QCoreApplication::applicationFilePath(),
                                                                      QStringList{u"DeepFolderChecker"_qs}));
            QVERIFY2(checks.back()->failure().isEmpty(), qPrintable(checks.back()->failure()));
            QVERIFY2(checks.back()->waitForOutput("looking\n", 60'000), checks.back()->output().constData());
        }
        test::SpawnedTestChild user(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), worker, candidate, QString::number(parts), QString::fromLatin1(name)});
        QVERIFY2(user.failure().isEmpty(), qPrintable(user.failure()));
        QVERIFY2(user.waitForOutput("ready\n", 30'000), user.output().constData());
        for (const auto& check : checks) {
            QCOMPARE(check->waitForEnd(240'000), 0);
            QByteArrayList met;
            for (const QByteArray& line : check->output().split('\n'))
                if (line.startsWith("met "))
                    met << line;
            QCOMPARE(met.join("|"), QByteArray("met python3 is running in it"));
        }
    }
};

TAVRIN_TEST(DeepFolderUsersTest)

// Run by twoChecksAtOnceFindOnlyTheUser as a process of its own, never by CTest (it registers
// without TAVRIN_TEST's line): looks at the folder again and again until the user it expects has
// been met in that many looks, and prints every reason it met, each once.
class DeepFolderChecker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looksUntilTheUserIsMet()
    {
        const QString checked = qEnvironmentVariable(checkedVariable);
        QVERIFY2(!checked.isEmpty(), "run by DeepFolderUsersTest only");
        qputenv("XDG_RUNTIME_DIR", qgetenv(runtimeVariable));
        std::fputs("looking\n", stdout);
        std::fflush(stdout);
        QStringList met;
        int meetings = 0;
        QElapsedTimer looking;
        looking.start();
        while (meetings < looksMeetingTheUser && looking.elapsed() < 200'000) {
            const std::optional<QString> reason = FolderUsers::workingOrOpenIn(checked);
            if (!reason)
                continue;
            ++meetings;
            if (!met.contains(*reason)) {
                met << *reason;
                std::fputs(qPrintable(u"met "_qs + *reason + u'\n'), stdout);
                std::fflush(stdout);
            }
        }
        QCOMPARE(meetings, looksMeetingTheUser);
    }
};

static const test::Registrar deepFolderCheckerRegistrar("DeepFolderChecker",
                                                        [] { return std::unique_ptr<QObject>(new DeepFolderChecker); });
#include "DeepFolderUsersTest.moc"
