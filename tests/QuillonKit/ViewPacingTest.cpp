/*
 * Checks the system pacing with real timers: a pause ends after its time, and endWaitingPauses()
 * ends those still waiting, and no others, at once.
 */
#include "QuillonKit/Overlay/ViewPacing.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace tavrin::quillon;

namespace {

// The callers drop the returned task and the coroutine runs on by itself, so `ended` must outlive
// the pause. It rises by one only after the pause has ended.
QCoro::Task<> pauseThenCount(ViewPacing pacing, std::chrono::milliseconds length, int& ended)
{
    auto waiting = pacing.pause(length);
    co_await waiting;
    ++ended;
}

} // namespace

class ViewPacingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPauseEndsOnceItsTimeHasPassed()
    {
        int ended = 0;
        QElapsedTimer clock;
        clock.start();
        pauseThenCount(ViewPacing::system(), std::chrono::milliseconds(40), ended);
        QCOMPARE(ended, 0);
        QTRY_COMPARE(ended, 1);
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= 38, qPrintable(QString::number(clock.elapsed())));
        // An ended pause is no longer among the waiting ones.
        ViewPacing::endWaitingPauses();
        QCOMPARE(ended, 1);
    }

    void thePausesStillWaitingEndWithTheApplication()
    {
        int ended = 0;
        // With pauses this long, only endWaitingPauses() can end them during the test.
        pauseThenCount(ViewPacing::system(), std::chrono::hours(1), ended);
        pauseThenCount(ViewPacing::system(), std::chrono::hours(2), ended);
        QCoreApplication::processEvents();
        QCOMPARE(ended, 0);
        ViewPacing::endWaitingPauses();
        QCOMPARE(ended, 2);
    }
};

TAVRIN_TEST(ViewPacingTest)
#include "ViewPacingTest.moc"
