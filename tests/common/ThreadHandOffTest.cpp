#include "common/CallTarget.h"
#include "common/PoolJob.h"
#include "tests/support/TestRegistry.h"

#include <QThreadPool>
#include <QtTest>

#include <future>
#include <memory>
#include <thread>
#include <vector>

using namespace tavrin;

class ThreadHandOffTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Calls posted from other threads run on the target's thread, each poster's in its order.
    void postedCallsRunOnTheTargetsThreadInOrder()
    {
        CallTarget target;
        auto ran = std::make_shared<std::vector<int>>();
        auto onTargetThread = std::make_shared<bool>(true);
        QThread* const targetThread = target.thread();
        std::thread poster([&] {
            for (int i = 0; i < 200; ++i)
                target.post([ran, onTargetThread, targetThread, i] {
                    *onTargetThread = *onTargetThread && QThread::currentThread() == targetThread;
                    ran->push_back(i);
                });
        });
        poster.join();
        QTRY_COMPARE(ran->size(), std::size_t(200));
        for (int i = 0; i < 200; ++i)
            QCOMPARE((*ran)[std::size_t(i)], i);
        QVERIFY(*onTargetThread);
    }

    // A call still queued when its target goes never runs, and what it holds is released.
    void callsQueuedForAGoneTargetAreDropped()
    {
        auto held = std::make_shared<int>(0);
        auto target = std::make_unique<CallTarget>();
        target->post([held] { ++*held; });
        QCOMPARE(held.use_count(), 2);
        target.reset();
        QCoreApplication::processEvents();
        QCOMPARE(*held, 0);
        QCOMPARE(held.use_count(), 1);
    }

    // A job runs on a pool thread; one the pool drops unstarted releases what it holds.
    void poolJobsRunOrAreReleased()
    {
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::promise<std::thread::id> ranOn;
        PoolJob::start(pool, [&ranOn, released] {
            ranOn.set_value(std::this_thread::get_id());
            released.wait();
        });
        auto held = std::make_shared<int>(0);
        PoolJob::start(pool, [held] { ++*held; });
        QVERIFY(ranOn.get_future().get() != std::this_thread::get_id());
        pool.clear(); // the second job is still queued behind the first
        QCOMPARE(held.use_count(), 1);
        release.set_value();
        QVERIFY(pool.waitForDone(5000));
        QCOMPARE(*held, 0);
    }
};

TAVRIN_TEST(ThreadHandOffTest)
#include "ThreadHandOffTest.moc"
