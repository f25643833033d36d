#include "common/DelayedWork.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <atomic>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

class DelayedWorkTest : public QObject {
    Q_OBJECT
private slots:
    // The timer thread waits for the earliest entry; cancelling that entry and scheduling
    // another wakes it. It must not read the cancelled entry's deadline after the wake (the
    // address sanitizer reports such a read as a use after free).
    void cancellingTheAwaitedEntryWhileTheTimerWaits()
    {
        for (int round = 0; round < 20; ++round) {
            std::atomic<bool> ran = false;
            const auto awaited = delayedWork::schedule(10s, [] {});
            std::this_thread::sleep_for(5ms); // the timer thread now waits for `awaited`
            delayedWork::cancel(awaited);
            delayedWork::schedule(1ms, [&ran] { ran = true; });
            QTRY_VERIFY_WITH_TIMEOUT(ran.load(), 2000);
        }
    }

    void cancelledWorkNeverRuns()
    {
        std::atomic<int> runs = 0;
        const auto cancelled = delayedWork::schedule(50ms, [&runs] { runs += 100; });
        delayedWork::schedule(100ms, [&runs] { ++runs; });
        delayedWork::cancel(cancelled);
        QTRY_COMPARE(runs.load(), 1);
        std::this_thread::sleep_for(100ms);
        QCOMPARE(runs.load(), 1);
    }
};

TAVRIN_TEST(DelayedWorkTest)
#include "DelayedWorkTest.moc"
