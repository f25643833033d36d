/*
 * Runs five jobs in one task group, lets one of them throw, and checks that the other four finish
 * and that run() completes. The data rows vary which job throws, what it throws, and whether that
 * happens before or after its first suspension.
 */
#include "Tavrin/Store/BoundedTaskGroup.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTimer>
#include <QtTest>

#include <stdexcept>

using namespace tavrin;
using namespace std::chrono_literals;

class BoundedTaskGroupTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A job that throws, whatever it throws, ends like any other: the jobs after it still
    // start and run() still returns.
    void aThrowingJobEndsLikeAnyOther_data()
    {
        QTest::addColumn<int>("throwing"); // which of the five jobs throws
        QTest::addColumn<bool>("standardException");
        QTest::addColumn<bool>("beforeItsFirstAwait");
        QTest::newRow("runtime_error after a wait") << 1 << true << false;
        QTest::newRow("an int after a wait") << 2 << false << false;
        QTest::newRow("an int at once") << 0 << false << true;
        // No job follows this one, so the case rests on run() returning, not on a next job
        // starting.
        QTest::newRow("the last job") << 4 << true << true;
    }
    void aThrowingJobEndsLikeAnyOther()
    {
        QFETCH(int, throwing);
        QFETCH(bool, standardException);
        QFETCH(bool, beforeItsFirstAwait);
        // This also demands the message: QtTest fails the test if it never arrives.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("A grouped job failed")));
        BoundedTaskGroup group(2);
        QList<int> ended;
        for (int i = 0; i < 5; ++i)
            group.add([&, i]() -> QCoro::Task<> {
                if (i == throwing && beforeItsFirstAwait) {
                    // An int is no std::exception, so a handler for that type alone would miss it.
                    if (standardException)
                        throw std::runtime_error("boom");
                    throw 42;
                }
                co_await QCoro::sleepFor(5ms);
                if (i == throwing) {
                    if (standardException)
                        throw std::runtime_error("boom");
                    throw 42;
                }
                ended << i;
            });
        bool returned = false;
        // Kept in a variable because a coroutine reaches its captures through the closure, which
        // must outlive every suspension.
        auto run = [&]() -> QCoro::Task<> {
            co_await group.run();
            returned = true;
        };
        QCoro::Task<> running = run();
        // Waiting this way keeps the event loop turning, which the jobs' timers need to resume
        // them.
        QTRY_VERIFY_WITH_TIMEOUT(returned, 5000);
        QList<int> expected{0, 1, 2, 3, 4};
        expected.removeAll(throwing);
        // Jobs may end in any order, so only the set counts: with throwing = 1 it is 0, 2, 3, 4.
        std::sort(ended.begin(), ended.end());
        QCOMPARE(ended, expected);
    }
};

TAVRIN_TEST(BoundedTaskGroupTest)
#include "BoundedTaskGroupTest.moc"
