#include "common/Concurrently.h"
#include "common/IoThreadPool.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <semaphore>
#include <stdexcept>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

class FetchError final : public std::runtime_error {
public:
    explicit FetchError(int code) : std::runtime_error("fetch failed"), code(code) {}
    int code;
};

// Counts how many jobs run at once; each job holds its place for a moment.
struct Overlap {
    std::atomic<int> now{0};
    std::atomic<int> most{0};

    std::function<int()> job(int value)
    {
        return [this, value] {
            const int running = ++now;
            int seen = most.load();
            while (running > seen && !most.compare_exchange_weak(seen, running)) {}
            std::this_thread::sleep_for(40ms);
            --now;
            return value;
        };
    }
};

} // namespace

class ConcurrentlyTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesComeInInputOrderWithinTheWidth_data()
    {
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("mostAtOnce");
        QTest::newRow("one job") << 1 << 4 << 1;
        QTest::newRow("width one runs them one by one") << 4 << 1 << 1;
        QTest::newRow("width zero is one") << 3 << 0 << 1;
        QTest::newRow("three at once") << 9 << 3 << 3;
        QTest::newRow("unbounded") << 6 << int(-1) << 6;
    }
    void valuesComeInInputOrderWithinTheWidth()
    {
        QFETCH(int, jobs);
        QFETCH(int, width);
        QFETCH(int, mostAtOnce);
        Overlap overlap;
        std::vector<std::function<int()>> work;
        std::vector<int> expected;
        for (int i = 0; i < jobs; ++i) {
            work.push_back(overlap.job(i * 10));
            expected.push_back(i * 10);
        }
        const std::size_t limit = width < 0 ? unboundedWidth : std::size_t(width);
        QCOMPARE(concurrently(std::move(work), limit), expected);
        QVERIFY(overlap.most <= mostAtOnce);
        // Side by side where allowed; the 40 ms each job holds leaves them time to meet.
        QVERIFY2(overlap.most >= std::min(mostAtOnce, 2), qPrintable(QString::number(overlap.most)));
    }

    // The first failure in input order comes back as itself, after every job has ended.
    void aJobsExceptionComesBackAsItselfOnceAllEnded()
    {
        std::atomic<int> ended{0};
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < 6; ++i)
            jobs.push_back([i, &ended] {
                std::this_thread::sleep_for(10ms);
                ++ended;
                if (i == 2)
                    throw FetchError(2);
                if (i == 4)
                    throw FetchError(4);
                if (i == 5)
                    throw 5; // not even an exception class
            });
        try {
            runConcurrently(std::move(jobs), 3);
            QFAIL("no exception");
        } catch (const FetchError& error) {
            QCOMPARE(error.code, 2);
        }
        QCOMPARE(ended.load(), 6);

        std::vector<std::function<void()>> odd{[] {}, [] { throw 7; }};
        try {
            runConcurrently(std::move(odd));
            QFAIL("no exception");
        } catch (int thrown) {
            QCOMPARE(thrown, 7);
        }
    }

    // A job a pool thread has taken and not finished is run again by the caller, which does not
    // wait for it: here every pool thread is held until the end, as a busy machine's scheduler
    // holds one for milliseconds. The held runs' late answers count for nothing.
    void theCallerRedoesWhatAPoolThreadStillHolds()
    {
        struct Held {
            std::counting_semaphore<> taken{0};
            std::counting_semaphore<> release{0};
            std::atomic<int> heldRuns{0};
            std::atomic<int> lateRunsEnded{0};
            std::atomic<bool> sawOneTaken{false};
        };
        const auto held = std::make_shared<Held>();
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::function<int()>> jobs;
        for (int i = 0; i < 12; ++i)
            jobs.push_back([held, caller, i] {
                if (std::this_thread::get_id() == caller) {
                    // The caller's first job waits until a pool thread holds one.
                    if (!held->sawOneTaken.exchange(true))
                        held->taken.try_acquire_for(10s);
                    return i * i;
                }
                ++held->heldRuns;
                held->taken.release();
                held->release.acquire();
                ++held->lateRunsEnded;
                return -1;
            });
        std::vector<int> expected;
        for (int i = 0; i < 12; ++i)
            expected.push_back(i * i);
        QCOMPARE(concurrentlyRedoingLate(std::move(jobs), 4), expected);
        const int heldRuns = held->heldRuns.load();
        QVERIFY(heldRuns >= 1);
        held->release.release(12);
        QTRY_COMPARE_WITH_TIMEOUT(held->lateRunsEnded.load(), heldRuns, 10000);
    }

    // The caller's own run of a job throws: the exception comes back as itself. A pool run's
    // exception alone does not: the caller's run answers.
    void onlyTheCallersOwnRunThrowsToIt()
    {
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::function<int()>> failing{[] { return 1; }, [] { return throw FetchError(3), 0; }};
        try {
            concurrentlyRedoingLate(std::move(failing), 1);
            QFAIL("no exception");
        } catch (const FetchError& error) {
            QCOMPARE(error.code, 3);
        }
        std::vector<std::function<int()>> poolFails;
        for (int i = 0; i < 8; ++i)
            poolFails.push_back([caller, i] {
                if (std::this_thread::get_id() != caller)
                    throw FetchError(i);
                return i + 100;
            });
        QCOMPARE(concurrentlyRedoingLate(std::move(poolFails), 4),
                 (std::vector<int>{100, 101, 102, 103, 104, 105, 106, 107}));
    }

    // Fan-outs inside fan-outs finish even when the pool has a single thread: each caller
    // takes the jobs no pool thread is free for.
    void nestedFanOutsFinishOnAFullPool()
    {
        QThreadPool& pool = ioThreadPool();
        const int before = pool.maxThreadCount();
        pool.setMaxThreadCount(1);
        std::vector<std::function<int()>> outer;
        for (int i = 0; i < 4; ++i)
            outer.push_back([i] {
                std::vector<std::function<int()>> inner;
                for (int j = 0; j < 4; ++j)
                    inner.push_back([i, j] {
                        std::this_thread::sleep_for(5ms);
                        return i * 4 + j;
                    });
                int sum = 0;
                for (int value : concurrently(std::move(inner)))
                    sum += value;
                return sum;
            });
        const std::vector<int> sums = concurrently(std::move(outer));
        pool.setMaxThreadCount(before);
        QCOMPARE(sums, (std::vector<int>{6, 22, 38, 54}));
    }
};

TAVRIN_TEST(ConcurrentlyTest)
#include "ConcurrentlyTest.moc"
