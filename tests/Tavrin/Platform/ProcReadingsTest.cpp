/*
 * Checks how memory use and processor load are worked out from the kernel's text files. Most cases
 * are rows of a data table giving a text or a pair of counter readings and the expected result,
 * where an empty optional stands for "no answer". The parsers take their text directly, and the
 * readers take a callable that supplies it, so those cases need no real file. One test reads the
 * running machine's own files, and can therefore check only ranges.
 */
#include "Tavrin/Platform/MemoryInfo.h"
#include "Tavrin/Platform/ProcessorTime.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// A type must be known to Qt's meta-type system before addColumn and QFETCH can carry it in a row.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ProcessorTime::Times)
Q_DECLARE_METATYPE(std::optional<ProcessorTime::Times>)

namespace {

// Share in use: (16000000 - 4000000) / 16000000 = 0.75. Counting from MemFree instead would give
// 0.9375, so the first row tells the two fields apart.
const QByteArray meminfo = "MemTotal:       16000000 kB\n"
                           "MemFree:         1000000 kB\n"
                           "MemAvailable:    4000000 kB\n"
                           "Buffers:          200000 kB\n";

} // namespace

class ProcReadingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void memoryShare_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<double>>("share");
        QTest::newRow("total less available") << meminfo << std::optional<double>(0.75);
        QTest::newRow("order does not matter")
            << QByteArray("MemAvailable: 8000000 kB\nMemTotal: 16000000 kB\n") << std::optional<double>(0.5);
        // The plain formula would give (100 - 150) / 100 = -0.5; the share stops at 0.
        QTest::newRow("more available than total")
            << QByteArray("MemTotal: 100 kB\nMemAvailable: 150 kB\n") << std::optional<double>(0.0);
        // MemFree does not stand in for the missing field: no answer is given rather than a share
        // of 0.9.
        QTest::newRow("no available line")
            << QByteArray("MemTotal: 100 kB\nMemFree: 10 kB\n") << std::optional<double>();
        // A total of zero would be a division by zero, so it counts as no reading.
        QTest::newRow("zero total") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n") << std::optional<double>();
        QTest::newRow("malformed number")
            << QByteArray("MemTotal: lots kB\nMemAvailable: 10 kB\n") << std::optional<double>();
        // Matching by prefix alone would take 100 from MemTotalX and answer 0.9.
        QTest::newRow("similar name is not the field")
            << QByteArray("MemTotalX: 100 kB\nMemAvailable: 10 kB\n") << std::optional<double>();
        QTest::newRow("empty") << QByteArray() << std::optional<double>();
    }
    void memoryShare()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<double>, share);
        QCOMPARE(MemoryInfo::shareInUse(text), share);
        // The same text through a supplied reader must give what the parser gives, the empty
        // results included.
        QCOMPARE(MemoryInfo::memoryInUse([text] { return std::optional(text); }), share);
    }

    void anUnreadableFileGivesNoShare()
    {
        QCOMPARE(MemoryInfo::memoryInUse([] { return std::optional<QByteArray>(); }), std::nullopt);
        QCOMPARE(ProcessorTime::current([] { return std::optional<QByteArray>(); }), std::nullopt);
    }

    void theMachinesOwnFilesRead()
    {
        const std::optional<double> memory = MemoryInfo::memoryInUse();
        // The optional is tested before it is dereferenced. The exact values change from run to
        // run, so only the bounds can be held.
        QVERIFY(memory && *memory > 0 && *memory <= 1);
        const std::optional<ProcessorTime::Times> times = ProcessorTime::current();
        QVERIFY(times && times->total > 0 && times->busy <= times->total);
    }

    // The kernel's counters: user nice system idle iowait irq softirq steal, then guest time
    // that user and nice already hold.
    void processorTimes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<ProcessorTime::Times>>("times");
        using Times = ProcessorTime::Times;
        // Busy is 100+20+30+6+7+8 = 171; idle 400 and iowait 50 bring the total to 621. Adding
        // guest time 90 and 10 again would make it 721.
        QTest::newRow("busy leaves out idle and waiting, guest counted once")
            << QByteArray("cpu  100 20 30 400 50 6 7 8 90 10\ncpu0 1 2 3 4 5 6 7 8 9 10\n")
            << std::optional(Times{171, 621});
        QTest::newRow("an older kernel's eight counters")
            << QByteArray("cpu 1 2 3 4 5 6 7 8\n") << std::optional(Times{27, 36});
        QTest::newRow("a single core's line is not the machine's")
            << QByteArray("cpu0 1 2 3 4 5 6 7 8\n") << std::optional<Times>();
        // Seven counters are one short: steal is missing, and the line is refused rather than
        // steal taken as 0.
        QTest::newRow("too few counters") << QByteArray("cpu 1 2 3 4 5 6 7\n") << std::optional<Times>();
        QTest::newRow("not a number") << QByteArray("cpu 1 2 x 4 5 6 7 8\n") << std::optional<Times>();
        QTest::newRow("negative") << QByteArray("cpu 1 2 -3 4 5 6 7 8\n") << std::optional<Times>();
        QTest::newRow("empty") << QByteArray() << std::optional<Times>();
    }
    void processorTimes()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<ProcessorTime::Times>, times);
        QCOMPARE(ProcessorTime::parse(text), times);
    }

    // A machine whose 15 cores run a build of short-lived compilers: every busy tick counts,
    // whichever process spent it.
    void busyShares_data()
    {
        using Times = ProcessorTime::Times;
        QTest::addColumn<Times>("before");
        QTest::addColumn<Times>("after");
        QTest::addColumn<std::optional<double>>("share");
        QTest::newRow("all cores busy") << Times{1000, 5000} << Times{2500, 6500} << std::optional(1.0);
        // Both values are running totals, so the share comes from the differences: (1100 - 1000) /
        // (5700 - 5000) = 100 / 700.
        QTest::newRow("a seventh busy") << Times{1000, 5000} << Times{1100, 5700} << std::optional(1.0 / 7);
        QTest::newRow("idle") << Times{1000, 5000} << Times{1000, 6500} << std::optional(0.0);
        // With a difference of 0 in the total there is nothing to divide by; the answer is empty,
        // not idle.
        QTest::newRow("no time passed") << Times{1000, 5000} << Times{1000, 5000} << std::optional<double>();
        // Dividing the two negative differences, -990 / -4950, would give a believable 0.2, so a
        // falling total has to be caught before the division.
        QTest::newRow("counters went back") << Times{1000, 5000} << Times{10, 50} << std::optional<double>();
    }
    void busyShares()
    {
        QFETCH(ProcessorTime::Times, before);
        QFETCH(ProcessorTime::Times, after);
        QFETCH(std::optional<double>, share);
        QCOMPARE(ProcessorTime::busyShare(before, after), share);
    }
};

TAVRIN_TEST(ProcReadingsTest)

#include "ProcReadingsTest.moc"
