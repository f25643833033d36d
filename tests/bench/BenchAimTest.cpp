/*
 * Tests the verdict on a benchmark's aim at two levels. The in-process slots ask bench::Aim
 * directly about given ratios and about the text it prints. The last pair of slots runs
 * scripts/run-benches on a folder that holds a link to one benchmark, and judges by exit code and
 * output. Each _data slot fills the table for the slot of the same name, which Qt Test runs once
 * per row.
 */
#include "bench/support/Aim.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace tavrin;

// A ratio to a peer of the same run is judged and an absolute time only printed; `make bench`
// fails on a missed ratio, outside the quick pass.
class BenchAimTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aRatioAimIsMissedAboveItsLimit_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("missed");
        QTest::newRow("far above") << 1.99 << true;
        QTest::newRow("just above") << 1.1501 << true;
        // The limit itself still meets the aim: 1.15 passes and 1.1501 misses.
        QTest::newRow("at the limit") << 1.15 << false;
        QTest::newRow("below") << 0.5 << false;
        QTest::newRow("no peer time") << double(INFINITY) << true;
        // NaN compares false with every number, so a bare "ratio > limit" would let it pass; this
        // row demands a miss.
        QTest::newRow("not a number") << double(NAN) << true;
    }
    void aRatioAimIsMissedAboveItsLimit()
    {
        QFETCH(double, ratio);
        QFETCH(bool, missed);
        QCOMPARE(bench::Aim::ratioAtMost(1.15).missedBy(ratio), missed);
        // A reference aim is not missed by any row's ratio, the infinite and NaN ones included.
        QVERIFY(!bench::Aim::reference(u"under 50 ms"_qs).missedBy(ratio));
    }

    void eachAimSaysWhetherItIsJudged()
    {
        QCOMPARE(bench::Aim::ratioAtMost(1.15).describe(), u"aim: ratio <= 1.15"_qs);
        QCOMPARE(bench::Aim::ratioAtMost(1, u"the same width"_qs).describe(), u"aim: ratio <= 1.00: the same width"_qs);
        QCOMPARE(bench::Aim::reference(u"under 50 ms"_qs).describe(), u"for reference, not judged: under 50 ms"_qs);
    }

    void makeBenchFailsWhenAPlantedSlowdownMissesARatio_data()
    {
        QTest::addColumn<bool>("planted");
        QTest::addColumn<bool>("quick");
        QTest::addColumn<bool>("fails");
        QTest::newRow("as it is") << false << false << false;
        // The sleeps are 0.55 s against the peer's 0.05 s, a ratio near 11 where the aim allows 3.
        QTest::newRow("slowed") << true << false << true;
        QTest::newRow("slowed, in the quick pass") << true << true << false;
    }
    void makeBenchFailsWhenAPlantedSlowdownMissesARatio()
    {
        QFETCH(bool, planted);
        QFETCH(bool, quick);
        QFETCH(bool, fails);
        // A build folder whose one benchmark is the planted one.
        QTemporaryDir build;
        QVERIFY(QDir(build.path()).mkdir(u"bench"_qs));
        QVERIFY(QFile::link(test::buildDir() + u"/tests/bench/PlantedSlowdown/bench_planted_slowdown"_qs,
                            build.path() + u"/bench/bench_planted_slowdown"_qs));
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An inherited value must not reach the script: only the row's --quick may choose the
        // quick pass.
        environment.remove(u"TAVRIN_BENCH_QUICK"_qs);
        if (planted)
            environment.insert(u"PLANTED_SLOWDOWN"_qs, u"1"_qs);
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{build.path()};
        if (quick)
            arguments << u"--quick"_qs;
        run.start(test::sourceDir() + u"/scripts/run-benches"_qs, arguments);
        QVERIFY(run.waitForFinished(120000));
        const QString output = QString::fromUtf8(run.readAll());
        // Checked before the messages below: a run that printed nothing would otherwise satisfy
        // the rows that expect no miss.
        QVERIFY2(output.contains(u"planted_slowdown"_qs), qPrintable(output));
        QCOMPARE(run.exitCode() != 0, fails);
        QCOMPARE(output.contains(u"AIM MISSED: planted_slowdown: ratio "_qs), fails);
        QCOMPARE(output.contains(u"== bench_planted_slowdown MISSED A RATIO AIM"_qs), fails);
    }
};

TAVRIN_TEST(BenchAimTest)
#include "BenchAimTest.moc"
