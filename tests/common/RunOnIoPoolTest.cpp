#include "common/RunOnIoPool.h"
#include "common/Cancelled.h"
#include "common/CoroutineThread.h"
#include "common/IoThreadPool.h"
#include "common/ProgressRelay.h"
#include "tests/support/JobGate.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <vector>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// An engine's own typed error, as the bridges throw them.
class ScanError final : public std::runtime_error {
public:
    explicit ScanError(int code) : std::runtime_error("scan failed"), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

using Gate = test::JobGate;

// The program's end, with `gate` opened a moment after it began: what endAfterIoPool returned.
int endOpeningSoon(Gate& gate)
{
    std::thread opener([&gate] {
        std::this_thread::sleep_for(100ms);
        gate.open();
    });
    const int status = endAfterIoPool(7, 10000);
    opener.join();
    return status;
}

// What an awaiting coroutine saw: QCoro::waitFor cannot carry an exception out, so the test
// coroutines record it.
struct Seen {
    QString caught; // "Cancelled", "ScanError", "other" or empty
    QString message;
    int code = 0;
    QThread* resumedOn = nullptr;
};

QCoro::Task<Seen> awaitThrowing(QString which)
{
    Seen seen;
    try {
        auto job = [which]() -> int {
            if (which == "Cancelled")
                throw Cancelled();
            if (which == "ScanError")
                throw ScanError(7);
            throw std::logic_error("unexpected");
        };
        co_await runOnIoPool(std::move(job));
    } catch (const Cancelled& error) {
        seen = {"Cancelled", QString::fromUtf8(error.what())};
    } catch (const ScanError& error) {
        seen = {"ScanError", QString::fromUtf8(error.what()), error.code()};
    } catch (const std::exception& error) {
        seen = {"other", QString::fromUtf8(error.what())};
    }
    seen.resumedOn = QThread::currentThread();
    co_return seen;
}

// Deleted with the calls' anchors as the end of the program delivers the resumptions: lets the
// job at its gate end and waits until the pool has nothing running, so that job has ended before
// that delivery is over.
class LastJobEnder final : public QObject {
public:
    explicit LastJobEnder(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
    ~LastJobEnder() override
    {
        m_gate->open();
        ioThreadPool().waitForDone();
    }
    Q_DISABLE_COPY_MOVE(LastJobEnder)

private:
    std::shared_ptr<Gate> m_gate;
};

// A store slice in miniature: a coroutine that outlives its object checks a QPointer.
class Slice final : public QObject {
public:
    explicit Slice(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}

    QCoro::Task<bool> load(std::shared_ptr<bool> finished)
    {
        QPointer self(this);
        auto job = [gate = m_gate] {
            gate->pass();
            return 42;
        };
        const int value = co_await runOnIoPool(std::move(job));
        *finished = true;
        if (!self)
            co_return false;
        m_value = value;
        co_return true;
    }
    int value() const { return m_value; }

private:
    std::shared_ptr<Gate> m_gate;
    int m_value = 0;
};

} // namespace

class RunOnIoPoolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valueComesBackOnTheAwaitingThread()
    {
        QThread* gui = QThread::currentThread();
        auto run = [gui]() -> QCoro::Task<bool> {
            QThread* ranOn = nullptr;
            auto job = [&ranOn] {
                ranOn = QThread::currentThread();
                return std::make_unique<QString>("found"); // move-only values pass through
            };
            auto value = co_await runOnIoPool(std::move(job));
            co_return *value == "found" && ranOn&& ranOn != gui&& QThread::currentThread() == gui;
        };
        QVERIFY(QCoro::waitFor(run()));
    }

    void engineErrorsArriveAsThemselves_data()
    {
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::newRow("cancelled") << "Cancelled"
                                   << "The operation was cancelled." << 0;
        QTest::newRow("typed engine error") << "ScanError"
                                            << "scan failed" << 7;
    }
    void engineErrorsArriveAsThemselves()
    {
        QFETCH(QString, thrown);
        QFETCH(QString, message);
        QFETCH(int, code);
        const Seen seen = QCoro::waitFor(awaitThrowing(thrown));
        QCOMPARE(seen.caught, thrown);
        QCOMPARE(seen.message, message);
        QCOMPARE(seen.code, code);
        QCOMPARE(seen.resumedOn, QThread::currentThread());
    }

    void stopFromTheGuiThreadEndsTheJob()
    {
        Gate neverOpened;
        std::stop_source stop;
        QTimer::singleShot(100ms, this, [&stop] { stop.request_stop(); });
        // The gate never opens: only the stop can end the job.
        auto run = [&]() -> QCoro::Task<QString> {
            try {
                auto job = [&neverOpened, token = stop.get_token()] { neverOpened.pass(token); };
                co_await runOnIoPool(std::move(job));
                co_return "finished";
            } catch (const Cancelled&) {
                co_return "cancelled";
            }
        };
        QCOMPARE(QCoro::waitFor(run()), QString("cancelled"));
    }

    void progressArrivesOnTheGuiThreadInOrderBeforeTheResult()
    {
        QObject receiver;
        QList<int> received;
        bool allOnGui = true;
        QThread* gui = QThread::currentThread();
        const ProgressRelay<int> progress(&receiver, [&](const int& step) {
            received << step;
            allOnGui = allOnGui && QThread::currentThread() == gui;
        });
        auto run = [&]() -> QCoro::Task<qsizetype> {
            auto job = [progress] {
                for (int step = 1; step <= 500; ++step)
                    progress(step);
            };
            co_await runOnIoPool(std::move(job));
            co_return received.size();
        };
        QCOMPARE(QCoro::waitFor(run()), qsizetype(500));
        QList<int> expected;
        for (int step = 1; step <= 500; ++step)
            expected << step;
        QCOMPARE(received, expected);
        QVERIFY(allOnGui);
    }

    void progressForAGoneReceiverIsDropped()
    {
        auto receiver = std::make_unique<QObject>();
        auto gate = std::make_shared<Gate>();
        QList<int> delivered;
        // The first report arrives while the receiver lives; the job goes on after it is gone.
        const ProgressRelay<int> progress(receiver.get(), [&](const int& step) {
            delivered << step;
            receiver.reset();
            gate->open();
        });
        auto run = [&]() -> QCoro::Task<> {
            auto job = [progress, gate] {
                progress(1);
                gate->pass();
                progress(2);
                progress(3);
            };
            co_await runOnIoPool(std::move(job));
        };
        QCoro::waitFor(run());
        QCOMPARE(delivered, QList<int>{1});
        QVERIFY(!receiver);
    }

    void aBusyPoolDoesNotStarveAShortJob()
    {
        // More long jobs than a pool sized to the cores could ever run beside a short one.
        const int longJobs = std::max(16, 4 * QThread::idealThreadCount());
        auto gate = std::make_shared<Gate>();
        std::vector<QCoro::Task<>> blocking;
        auto waitAtTheGate = [](std::shared_ptr<Gate> gate) -> QCoro::Task<> {
            auto job = [gate] { gate->pass(); };
            co_await runOnIoPool(std::move(job));
        };
        for (int i = 0; i < longJobs; ++i)
            blocking.push_back(waitAtTheGate(gate));
        QElapsedTimer clock;
        clock.start();
        auto shortJob = []() -> QCoro::Task<int> {
            auto job = [] { return 5; };
            co_return co_await runOnIoPool(std::move(job));
        };
        QCOMPARE(QCoro::waitFor(shortJob()), 5);
        const qint64 shortJobMs = clock.elapsed();
        gate->open();
        for (QCoro::Task<>& task : blocking)
            QCoro::waitFor(task);
        QVERIFY2(shortJobMs < 2000, qPrintable(QString::number(shortJobMs)));
        QVERIFY(ioThreadPool().maxThreadCount() > longJobs);
    }

    void ownerDestroyedMidJobIsLeftAlone()
    {
        auto gate = std::make_shared<Gate>();
        auto finished = std::make_shared<bool>(false);
        auto* slice = new Slice(gate);
        QCoro::Task<bool> loading = slice->load(finished);
        delete slice;
        gate->open();
        QVERIFY(!QCoro::waitFor(loading));
        QVERIFY(*finished);

        // The same coroutine with its owner alive stores the value.
        auto kept = std::make_unique<Slice>(gate);
        QVERIFY(QCoro::waitFor(kept->load(finished)));
        QCOMPARE(kept->value(), 42);
    }

    void aCoroutineStillAwaitingAtTheEndIsResumedAndEnds()
    {
        // As at a quit: the event loop has ended, and a detached refresh still awaits a job that
        // ends during the grace. Left suspended, its frame would leak.
        auto gate = std::make_shared<Gate>();
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto seen = std::make_shared<int>(0);
        auto refresh = [gate, started, seen]() -> QCoro::Task<> {
            auto job = [gate, started] {
                *started = true;
                gate->pass();
                return 42;
            };
            *seen = co_await runOnIoPool(std::move(job));
        };
        std::optional<QCoro::Task<>> running(refresh());
        running.reset(); // detached, as the store starts its refreshes
        while (!started->load())
            std::this_thread::sleep_for(1ms);
        QCOMPARE(endOpeningSoon(*gate), 7);
        QCOMPARE(*seen, 42);
    }

    void aCoroutineWaitingOnALoopThreadAtTheEndReachesTheGuiThreadToo_data()
    {
        QTest::addColumn<int>("hops"); // to the GUI thread and back, after the job
        QTest::newRow("back at once") << 0;
        QTest::newRow("a chain of hops") << 24;
    }
    void aCoroutineWaitingOnALoopThreadAtTheEndReachesTheGuiThreadToo()
    {
        // As the kit's calls at a quit: a call on a loop thread of its own awaits a job, and the
        // loop is busy a while when the job ends; the call may go to the GUI thread and back
        // several times (the kit's access model lives there), then ends there.
        QFETCH(int, hops);
        CoroutineThread loop(QStringLiteral("end-test"));
        auto job = std::make_shared<Gate>();
        auto busy = std::make_shared<Gate>();
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto seen = std::make_shared<int>(0);
        auto call = [&loop, hops, job, started, seen]() -> QCoro::Task<> {
            auto there = loop.run([hops, job, started]() -> QCoro::Task<int> {
                auto waiting = [job, started] {
                    *started = true;
                    job->pass();
                    return 42;
                };
                const int value = co_await runOnIoPool(std::move(waiting));
                for (int hop = 0; hop < hops; ++hop) {
                    auto onGui = CoroutineThread::onGui([]() -> QCoro::Task<> { co_return; });
                    co_await onGui;
                }
                co_return value;
            });
            *seen = co_await there;
        };
        std::optional<QCoro::Task<>> running(call());
        running.reset(); // detached, as the views start their calls
        QTRY_VERIFY(started->load());
        loop.post([busy] { busy->pass(); });
        job->open(); // its end waits behind the busy loop
        QCOMPARE(endOpeningSoon(*busy), 7);
        QCOMPARE(*seen, 42);
    }

    void aJobStartedWhileTheEndDeliversIsDeliveredToo()
    {
        // The token refresh starts its history update once its read is in: at a quit, that read's
        // resumption starts one more job, which here ends while the resumptions are delivered.
        auto gate = std::make_shared<Gate>();
        auto seen = std::make_shared<int>(0);
        auto refresh = [gate, seen]() -> QCoro::Task<> {
            auto read = [] { return 1; };
            const int first = co_await runOnIoPool(std::move(read));
            (new LastJobEnder(gate))->deleteLater();
            auto update = [gate, first] {
                gate->pass();
                return first + 41;
            };
            *seen = co_await runOnIoPool(std::move(update));
        };
        std::optional<QCoro::Task<>> running(refresh());
        running.reset(); // detached, as the refresh starts its update
        QCOMPARE(endAfterIoPool(7, 10000), 7);
        QCOMPARE(*seen, 42);
    }

    void aJobDroppedBeforeItStartsResumesItsCoroutineWithCancelled()
    {
        // One thread, held by a job at a gate: the next job waits in the queue, and the end of
        // the program drops it there.
        ioThreadPool().setMaxThreadCount(1);
        auto gate = std::make_shared<Gate>();
        auto started = std::make_shared<std::atomic<bool>>(false);
        auto hold = [gate, started]() -> QCoro::Task<> {
            auto job = [gate, started] {
                *started = true;
                gate->pass();
            };
            co_await runOnIoPool(std::move(job));
        };
        QCoro::Task<> holding = hold();
        QTRY_VERIFY(started->load());
        auto seen = std::make_shared<QString>();
        auto queued = [seen]() -> QCoro::Task<> {
            try {
                auto job = [] { return 1; };
                co_await runOnIoPool(std::move(job));
                *seen = "ran";
            } catch (const Cancelled&) {
                *seen = "cancelled";
            }
        };
        QCoro::Task<> waiting = queued();
        ioThreadPool().clear();
        QCoreApplication::sendPostedEvents();
        ioThreadPool().setMaxThreadCount(ioPoolMaxThreads);
        gate->open();
        QCoro::waitFor(holding);
        QCOMPARE(*seen, QString("cancelled"));
    }
};

TAVRIN_TEST(RunOnIoPoolTest)
#include "RunOnIoPoolTest.moc"
