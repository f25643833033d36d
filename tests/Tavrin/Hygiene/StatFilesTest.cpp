/*
 * Checks that StatFiles::read gives fresh figures for the running processes although it keeps
 * files open between calls, and that those files stay within bounds. The tests build it with the
 * number of files it may hold, call read once or twice and compare heldCount with the readings and
 * with the descriptors listed in /proc/self/fd. They work on real processes, namely the test
 * itself and a sleeping child.
 */
#include "Tavrin/Hygiene/StatFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

using namespace tavrin;
using LoadWatch::Reading;
using LoadWatch::StatFiles;

namespace {

// The pointer leads into the caller's vector, so it is valid only while that vector lives
// unchanged. A pid that is not listed gives null.
const Reading* find(const std::vector<Reading>& readings, qint64 pid)
{
    const auto found = std::ranges::find(readings, pid, &Reading::pid);
    return found == readings.end() ? nullptr : &*found;
}

// System is needed beside Files because descriptors of pipes and sockets show up as links without
// a real target. Listing the folder opens a descriptor too, so only the difference between two
// counts means anything.
qsizetype openFiles()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
}

// Processor time used by all threads of this process, not time on the clock, so waiting does not
// count.
double processSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

class StatFilesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Room to hold a file for every process of a busy machine.
        rlimit limit{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &limit) == 0);
        // A process may raise its soft limit up to the hard one without special rights. The new
        // limit stays for the tests that follow.
        limit.rlim_cur = limit.rlim_max;
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &limit) == 0);
    }

    void heldFilesAreReadAfresh()
    {
        StatFiles files(1 << 20);
        const std::vector<Reading> first = files.read();
        const Reading* own = find(first, ::getpid());
        QVERIFY(own);
        QCOMPARE(files.heldCount(), qsizetype(first.size()));
        // Copied out because own is pointed at the second vector later.
        const quint64 ticksBefore = own->ticks;
        const quint64 started = own->started;
        // Work until the kernel has counted a tenth of a second of it: ten ticks or more.
        const double from = processSeconds();
        // volatile keeps the compiler from dropping a loop whose result nobody uses.
        volatile quint64 sink = 0;
        while (processSeconds() - from < 0.1)
            sink = sink + 1;
        const std::vector<Reading> second = files.read();
        own = find(second, ::getpid());
        QVERIFY(own);
        // Asks for five of the ten expected ticks, which leaves room for coarse counting. Figures
        // served from the first read would show no growth at all.
        QVERIFY2(own->ticks >= ticksBefore + 5,
                 qPrintable(QStringLiteral("%1 -> %2").arg(ticksBefore).arg(own->ticks)));
        QCOMPARE(own->started, started);
    }

    void anEndedProcessIsDroppedAndItsFileClosed()
    {
        const qsizetype openBefore = openFiles();
        {
            StatFiles files(1 << 20);
            QProcess sleeper;
            sleeper.start(QStringLiteral("/bin/sleep"), {QStringLiteral("600")});
            QVERIFY(sleeper.waitForStarted());
            const qint64 pid = sleeper.processId();
            const std::vector<Reading> listed = files.read();
            QVERIFY(find(listed, pid));
            sleeper.kill();
            // Waiting also reaps the child. Until then a killed process remains in /proc as a
            // zombie and could still be listed.
            QVERIFY(sleeper.waitForFinished());
            const std::vector<Reading> after = files.read();
            QVERIFY(!find(after, pid));
            QVERIFY(find(after, ::getpid()));
            QCOMPARE(files.heldCount(), qsizetype(after.size()));
        }
        QCOMPARE(openFiles(), openBefore);
    }

    // The walk keeps a sixty-fourth of the file limit open, never more than 16 files: the rest of
    // the limit stays for everything else the program opens.
    void theHeldFilesAreASmallShareOfTheLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("held");
        // Whole shares only: 63 / 64 gives 0 and 640 / 64 gives 10, while 4096 / 64 would give 64
        // and is cut to 16.
        QTest::newRow("below one share") << 63 << 0;
        QTest::newRow("one share") << 64 << 1;
        QTest::newRow("ten shares") << 640 << 10;
        QTest::newRow("the usual soft limit") << 1024 << 16;
        QTest::newRow("a raised limit") << 4096 << 16;
    }
    void theHeldFilesAreASmallShareOfTheLimit()
    {
        QFETCH(int, limit);
        QFETCH(int, held);
        rlimit before{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &before) == 0);
        rlimit lowered = before;
        // Only the soft limit is lowered; with the hard one untouched, it can be raised again
        // without special rights.
        lowered.rlim_cur = rlim_t(limit);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);
        const qsizetype found = StatFiles::heldWithinLimit();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the low limit to later tests.
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &before) == 0);
        QCOMPARE(found, qsizetype(held));
    }

    void withoutRoomNothingStaysOpen()
    {
        const qsizetype openBefore = openFiles();
        // With room for no file, read must still list the processes, closing each file it opens.
        StatFiles files(0);
        const std::vector<Reading> listed = files.read();
        QVERIFY(find(listed, ::getpid()));
        QCOMPARE(files.heldCount(), qsizetype(0));
        QCOMPARE(openFiles(), openBefore);
    }
};

TAVRIN_TEST(StatFilesTest)
#include "StatFilesTest.moc"
