#include "Tavrin/Platform/LoadAverage.h"
#include "Tavrin/Platform/MemoryInfo.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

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
        QTest::newRow("more available than total")
            << QByteArray("MemTotal: 100 kB\nMemAvailable: 150 kB\n") << std::optional<double>(0.0);
        QTest::newRow("no available line")
            << QByteArray("MemTotal: 100 kB\nMemFree: 10 kB\n") << std::optional<double>();
        QTest::newRow("zero total") << QByteArray("MemTotal: 0 kB\nMemAvailable: 0 kB\n") << std::optional<double>();
        QTest::newRow("malformed number")
            << QByteArray("MemTotal: lots kB\nMemAvailable: 10 kB\n") << std::optional<double>();
        QTest::newRow("similar name is not the field")
            << QByteArray("MemTotalX: 100 kB\nMemAvailable: 10 kB\n") << std::optional<double>();
        QTest::newRow("empty") << QByteArray() << std::optional<double>();
    }
    void memoryShare()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<double>, share);
        QCOMPARE(MemoryInfo::shareInUse(text), share);
        QCOMPARE(MemoryInfo::memoryInUse([text] { return std::optional(text); }), share);
    }

    void anUnreadableFileGivesNoShare()
    {
        QCOMPARE(MemoryInfo::memoryInUse([] { return std::optional<QByteArray>(); }), std::nullopt);
        QCOMPARE(LoadAverage::currentCpuShare([] { return std::optional<QByteArray>(); }), std::nullopt);
    }

    void theMachinesOwnFilesRead()
    {
        const std::optional<double> memory = MemoryInfo::memoryInUse();
        QVERIFY(memory && *memory > 0 && *memory <= 1);
        QVERIFY(LoadAverage::parse(*LoadAverage::procReader()()));
    }

    void loadAverages_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("processors");
        QTest::addColumn<std::optional<double>>("share");
        QTest::newRow("half busy") << QByteArray("2.00 1.50 1.00 3/512 12345\n") << 4 << std::optional<double>(0.5);
        QTest::newRow("over capacity is full")
            << QByteArray("9.50 8.00 7.00 3/512 12345\n") << 4 << std::optional<double>(1.0);
        QTest::newRow("idle") << QByteArray("0.00 0.00 0.00 1/100 1\n") << 8 << std::optional<double>(0.0);
        QTest::newRow("no processors") << QByteArray("1.00 1.00 1.00 1/100 1\n") << 0 << std::optional<double>();
        QTest::newRow("too few fields") << QByteArray("1.00 1.00\n") << 4 << std::optional<double>();
        QTest::newRow("negative") << QByteArray("-1.00 1.00 1.00 1/1 1\n") << 4 << std::optional<double>();
        QTest::newRow("not a number") << QByteArray("nan 1.00 1.00 1/1 1\n") << 4 << std::optional<double>();
    }
    void loadAverages()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, processors);
        QFETCH(std::optional<double>, share);
        QCOMPARE(LoadAverage::cpuShare(LoadAverage::parse(text), processors), share);
    }

    void averagesKeepAllThreeFigures()
    {
        QCOMPARE(LoadAverage::parse("0.52 0.58 0.59 1/467 9001"),
                 std::optional(LoadAverage::Averages{0.52, 0.58, 0.59}));
    }
};

TAVRIN_TEST(ProcReadingsTest)

#include "ProcReadingsTest.moc"
