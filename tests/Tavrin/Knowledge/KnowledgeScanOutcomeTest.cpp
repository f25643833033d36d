/*
 * Checks the closing line of a knowledge scan and its flag for total failure. Each case lists one
 * answer per project; the test sets the total, counts the answers one by one and then reads both
 * results from the same outcome.
 */
#include "Tavrin/Knowledge/KnowledgeScanOutcome.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// What a finished knowledge scan says: what it found, that it found nothing, or what failed.
class KnowledgeScanOutcomeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineSaysWhatWasFound_data()
    {
        QTest::addColumn<QList<qint64>>("answers"); // capabilities per project, -1: the question failed
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("failedThroughout");
        QTest::newRow("nothing found") << QList<qint64>{0, 0, 0}
                                       << u"Knowledge scan done: 3/3 · no capabilities found"_qs << false;
        QTest::newRow("found in two") << QList<qint64>{4, 0, 1}
                                      << u"Knowledge scan done: 3/3 · 5 capabilities in 2 projects"_qs << false;
        QTest::newRow("one in one") << QList<qint64>{1} << u"Knowledge scan done: 1/1 · 1 capability in 1 project"_qs
                                    << false;
        // One failure beside a success is only added to the line: the failed project still belongs
        // to the 2/2, and the flag stays false.
        QTest::newRow("some failed")
            << QList<qint64>{-1, 2}
            << u"Knowledge scan done: 2/2 · 2 capabilities in 1 project · ⚠️ 1 could not be "
               u"scanned, see the log"_qs
            << false;
        // With no success at all the line changes its wording from done to failed, and the flag
        // turns true.
        QTest::newRow("all failed") << QList<qint64>{-1, -1}
                                    << u"Knowledge scan failed: 2/2 could not be scanned, see the log"_qs << true;
    }
    void lineSaysWhatWasFound()
    {
        QFETCH(QList<qint64>, answers);
        QFETCH(QString, line);
        QFETCH(bool, failedThroughout);
        KnowledgeScanOutcome outcome{.total = qint64(answers.size())};
        // A failed question is counted as zero capabilities with the failed flag set, so -1 never
        // reaches the sum: {-1, 2} gives count(0, true) and count(2, false).
        for (const qint64 found : answers)
            outcome.count(std::max<qint64>(found, 0), found < 0);
        QCOMPARE(outcome.line(), line);
        QCOMPARE(outcome.failedThroughout(), failedThroughout);
    }
};

TAVRIN_TEST(KnowledgeScanOutcomeTest)

#include "KnowledgeScanOutcomeTest.moc"
