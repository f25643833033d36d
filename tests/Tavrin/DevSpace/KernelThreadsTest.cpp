#include "Tavrin/DevSpace/KernelThreads.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <optional>

using namespace tavrin;
using Known = KernelThreads::Known;
using Listed = KernelThreads::Listed;

Q_DECLARE_METATYPE(tavrin::KernelThreads::Known)

// What the in-use checks remember of /proc's processes from one check to the next: a kernel
// thread is passed over only while the number it had is listed with the same entry.
class KernelThreadsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tellsAProcessByItsNumberAndEntry_data()
    {
        QTest::addColumn<std::optional<bool>>("notedKernelThread");
        QTest::addColumn<quint64>("listedEntry");
        QTest::addColumn<Known>("known");
        QTest::newRow("never noted") << std::optional<bool>() << quint64(70) << Known::unknown;
        QTest::newRow("a kernel thread, listed again") << std::optional(true) << quint64(70) << Known::kernelThread;
        QTest::newRow("a program, listed again") << std::optional(false) << quint64(70) << Known::program;
        // The thread ended and a new process took its number: its entry is a new one.
        QTest::newRow("a kernel thread's number taken by a new process")
            << std::optional(true) << quint64(71) << Known::unknown;
        QTest::newRow("a program's number taken by a new process")
            << std::optional(false) << quint64(71) << Known::unknown;
    }
    void tellsAProcessByItsNumberAndEntry()
    {
        QFETCH(std::optional<bool>, notedKernelThread);
        QFETCH(quint64, listedEntry);
        QFETCH(Known, known);
        KernelThreads threads;
        if (notedKernelThread)
            threads.note({40, 70}, *notedKernelThread);
        threads.note({41, 80}, true);
        const std::vector<Known> sifted = threads.sift({{39, 70}, {40, ino64_t(listedEntry)}, {41, 80}});
        QCOMPARE(sifted, (std::vector<Known>{Known::unknown, known, Known::kernelThread}));
    }

    // A process no longer listed is forgotten: its number, listed later with the entry it had,
    // is asked about anew.
    void forgetsWhatIsNoLongerListed()
    {
        KernelThreads threads;
        threads.note({40, 70}, true);
        threads.note({41, 80}, true);
        QCOMPARE(threads.sift({{41, 80}}), std::vector<Known>{Known::kernelThread});
        QCOMPARE(threads.sift({{40, 70}, {41, 80}}), (std::vector<Known>{Known::unknown, Known::kernelThread}));
    }
};

TAVRIN_TEST(KernelThreadsTest)
#include "KernelThreadsTest.moc"
