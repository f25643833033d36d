#include "common/ThreadHop.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace tavrin;

namespace {

// Where a hopping coroutine and the caller that awaits it went on.
struct HopTrace {
    std::atomic<QThread*> hopped = nullptr;
    std::atomic<QThread*> callerWentOn = nullptr;
};

QCoro::Task<> hopTo(QThread* thread, std::shared_ptr<HopTrace> trace)
{
    co_await ThreadHop(thread);
    trace->hopped = QThread::currentThread();
}

// Awaits the hop `awaitAfter` after starting it, still before going back to the event loop.
QCoro::Task<> awaitHop(QThread* thread, std::shared_ptr<HopTrace> trace, std::chrono::milliseconds awaitAfter)
{
    QCoro::Task<> hop = hopTo(thread, trace);
    std::this_thread::sleep_for(awaitAfter);
    co_await hop;
    trace->callerWentOn = QThread::currentThread();
}

} // namespace

class ThreadHopTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A coroutine moves to the thread it names, and so does the caller that awaits it, however
    // late the caller awaits. On its own thread, or given none, it goes straight on.
    void theCoroutineAndItsCallerGoOnOnTheNamedThread_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("awaitAfterMs");
        QTest::newRow("another thread") << QStringLiteral("worker") << 0;
        // The worker is idle meanwhile: a hop made at once would end the coroutine first.
        QTest::newRow("another thread, awaited late") << QStringLiteral("worker") << 100;
        QTest::newRow("its own thread") << QStringLiteral("own") << 0;
        QTest::newRow("no thread") << QStringLiteral("none") << 0;
    }
    void theCoroutineAndItsCallerGoOnOnTheNamedThread()
    {
        QFETCH(QString, target);
        QFETCH(int, awaitAfterMs);
        QThread worker;
        const auto stopWorker = qScopeGuard([&worker] {
            worker.quit();
            worker.wait();
        });
        worker.start();
        QThread* const here = QThread::currentThread();
        QThread* const thread = target == u"worker" ? &worker : target == u"own" ? here : nullptr;
        auto trace = std::make_shared<HopTrace>();
        awaitHop(thread, trace, std::chrono::milliseconds(awaitAfterMs));
        if (thread == &worker) {
            QVERIFY(!trace->callerWentOn.load()); // no hop before this thread's loop has run
            QTRY_COMPARE_WITH_TIMEOUT(trace->callerWentOn.load(), &worker, 5000);
            QCOMPARE(trace->hopped.load(), &worker);
        } else {
            QCOMPARE(trace->hopped.load(), here);
            QCOMPARE(trace->callerWentOn.load(), here);
        }
    }
};

TAVRIN_TEST(ThreadHopTest)
#include "ThreadHopTest.moc"
