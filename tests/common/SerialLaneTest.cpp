#include "common/SerialLane.h"
#include "common/Cancelled.h"
#include "common/IoThreadPool.h"
#include "tests/support/JobGate.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <vector>

using namespace tavrin;

Q_DECLARE_METATYPE(tavrin::SerialLane::AtQuit)

namespace {

// A job's own typed error, which must reach its awaiter as itself.
class LaneWriteError final : public std::runtime_error {
public:
    LaneWriteError() : std::runtime_error("write refused") {}
};

// What the jobs of one lane did, written on the pool and read once they have ended.
struct LaneRecord {
    std::mutex mutex;
    QList<int> ran; // job numbers in the order they ran
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;

    void enter(int job)
    {
        if (++inside > 1)
            overlapped = true;
        std::lock_guard lock(mutex);
        ran.push_back(job);
    }
    void leave() { --inside; }
    QList<int> order()
    {
        std::lock_guard lock(mutex);
        return ran;
    }
};

// What the awaiting coroutine saw: the job's value, "LaneWriteError" or "Cancelled".
struct LaneSeen {
    QString outcome;
    QThread* resumedOn = nullptr;
};

QCoro::Task<> awaitLaneJob(SerialLane& lane, std::shared_ptr<LaneRecord> record, int number, bool throws,
                           std::stop_token stop, std::shared_ptr<LaneSeen> seen)
{
    try {
        auto job = [record, number, throws] {
            record->enter(number);
            record->leave();
            if (throws)
                throw LaneWriteError();
            return number * 10;
        };
        const int value = co_await lane.run(std::move(job), stop);
        seen->outcome = QString::number(value);
    } catch (const LaneWriteError&) {
        seen->outcome = QStringLiteral("LaneWriteError");
    } catch (const Cancelled&) {
        seen->outcome = QStringLiteral("Cancelled");
    }
    seen->resumedOn = QThread::currentThread();
}

// Holds the lane: every job handed in after it waits until the gate opens.
void holdLane(SerialLane& lane, const std::shared_ptr<test::JobGate>& gate,
              const std::shared_ptr<std::atomic<bool>>& held)
{
    lane.post([gate, held] {
        *held = true;
        gate->pass();
    });
}

} // namespace

class SerialLaneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each job is "value", "throws", "posted" (handed in without an awaiter), "posted throws" or
    // "stopped" (its own stop requested while it waits); `quits`: the program quits while the
    // jobs wait. `outcomes`: what each awaiter saw ("-" for a posted job); `ran`: the jobs that
    // ran, in order.
    void jobsRunOneAfterAnotherInOrder_data()
    {
        QTest::addColumn<QStringList>("jobs");
        QTest::addColumn<SerialLane::AtQuit>("atQuit");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<QList<int>>("ran");
        const auto cancel = SerialLane::AtQuit::Cancel;
        const auto finish = SerialLane::AtQuit::Finish;
        QTest::newRow("in the order handed in") << QStringList{"value", "value", "posted", "value"} << cancel << false
                                                << QStringList{"0", "10", "-", "30"} << QList<int>{0, 1, 2, 3};
        QTest::newRow("a thrown job ends alone")
            << QStringList{"value", "throws", "posted throws", "value"} << cancel << false
            << QStringList{"0", "LaneWriteError", "-", "30"} << QList<int>{0, 1, 2, 3};
        QTest::newRow("a stopped job does not run, the next does")
            << QStringList{"value", "stopped", "value"} << cancel << false << QStringList{"0", "Cancelled", "20"}
            << QList<int>{0, 2};
        QTest::newRow("the quit ends what waits") << QStringList{"value", "posted", "value"} << cancel << true
                                                  << QStringList{"Cancelled", "-", "Cancelled"} << QList<int>{};
        QTest::newRow("a finishing lane runs what waits at the quit")
            << QStringList{"value", "posted", "stopped", "value"} << finish << true
            << QStringList{"0", "-", "Cancelled", "30"} << QList<int>{0, 1, 3};
    }
    void jobsRunOneAfterAnotherInOrder()
    {
        QFETCH(QStringList, jobs);
        QFETCH(SerialLane::AtQuit, atQuit);
        QFETCH(bool, quits);
        QFETCH(QStringList, outcomes);
        QFETCH(QList<int>, ran);

        std::stop_source quit;
        SerialLane lane(atQuit, quit.get_token());
        auto gate = std::make_shared<test::JobGate>();
        auto held = std::make_shared<std::atomic<bool>>(false);
        holdLane(lane, gate, held);
        QTRY_VERIFY(held->load());

        auto record = std::make_shared<LaneRecord>();
        std::vector<std::stop_source> stops(jobs.size());
        std::vector<std::shared_ptr<LaneSeen>> seen;
        std::vector<QCoro::Task<>> awaiting;
        for (int number = 0; number < jobs.size(); ++number) {
            const QString& kind = jobs[number];
            seen.push_back(std::make_shared<LaneSeen>());
            if (kind.startsWith(u"posted")) {
                const bool throws = kind.endsWith(u"throws");
                lane.post([record, number, throws] {
                    record->enter(number);
                    record->leave();
                    if (throws)
                        throw LaneWriteError();
                });
                continue;
            }
            awaiting.push_back(
                awaitLaneJob(lane, record, number, kind == u"throws", stops[number].get_token(), seen.back()));
        }
        QVERIFY(lane.busy());
        for (int number = 0; number < jobs.size(); ++number) {
            if (jobs[number] == u"stopped")
                stops[number].request_stop();
        }
        if (quits)
            quit.request_stop();
        // What is cancelled ends at once, while the lane is still held.
        for (int number = 0; number < jobs.size(); ++number) {
            if (outcomes[number] == u"Cancelled")
                QTRY_COMPARE(seen[number]->outcome, QStringLiteral("Cancelled"));
        }
        QVERIFY(record->order().empty());

        gate->open();
        for (QCoro::Task<>& task : awaiting)
            QCoro::waitFor(task);
        QTRY_VERIFY(!lane.busy());
        for (int number = 0; number < jobs.size(); ++number) {
            if (!jobs[number].startsWith(u"posted")) {
                QCOMPARE(seen[number]->outcome, outcomes[number]);
                QCOMPARE(seen[number]->resumedOn, QThread::currentThread());
            }
        }
        QCOMPARE(record->order(), ran);
        QVERIFY(!record->overlapped);
    }

    void aHeldLaneHoldsNoOtherLane()
    {
        SerialLane held;
        auto gate = std::make_shared<test::JobGate>();
        auto started = std::make_shared<std::atomic<bool>>(false);
        holdLane(held, gate, started);
        QTRY_VERIFY(started->load());
        auto waiting = std::make_shared<LaneSeen>();
        auto record = std::make_shared<LaneRecord>();
        QCoro::Task<> behind = awaitLaneJob(held, record, 1, false, {}, waiting);

        // Many lanes, each with its own job: every one ends while the first lane is held.
        std::vector<std::unique_ptr<SerialLane>> others;
        std::vector<std::shared_ptr<LaneSeen>> seen;
        for (int number = 2; number < 10; ++number) {
            others.push_back(std::make_unique<SerialLane>());
            seen.push_back(std::make_shared<LaneSeen>());
            QCoro::waitFor(awaitLaneJob(*others.back(), record, number, false, {}, seen.back()));
            QCOMPARE(seen.back()->outcome, QString::number(number * 10));
        }
        QVERIFY(waiting->outcome.isEmpty());
        gate->open();
        QCoro::waitFor(behind);
        QCOMPARE(waiting->outcome, QStringLiteral("10"));
        QCOMPARE(record->order().back(), 1);
    }

    void jobsHandedInStillRunWhenTheLaneGoes()
    {
        auto lane = std::make_unique<SerialLane>();
        auto gate = std::make_shared<test::JobGate>();
        auto held = std::make_shared<std::atomic<bool>>(false);
        holdLane(*lane, gate, held);
        QTRY_VERIFY(held->load());
        auto record = std::make_shared<LaneRecord>();
        auto seen = std::make_shared<LaneSeen>();
        QCoro::Task<> waiting = awaitLaneJob(*lane, record, 4, false, {}, seen);
        lane.reset();
        gate->open();
        QCoro::waitFor(waiting);
        QCOMPARE(seen->outcome, QStringLiteral("40"));
    }

    // As the program ends, the pool drops the lane's job before it started.
    void aLaneThePoolDropsEndsAsItsQuitSays_data()
    {
        QTest::addColumn<SerialLane::AtQuit>("atQuit");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("cancelling") << SerialLane::AtQuit::Cancel << QStringLiteral("Cancelled");
        QTest::newRow("finishing") << SerialLane::AtQuit::Finish << QStringLiteral("70");
    }
    void aLaneThePoolDropsEndsAsItsQuitSays()
    {
        QFETCH(SerialLane::AtQuit, atQuit);
        QFETCH(QString, outcome);
        // One thread, held at a gate: the lane's job waits in the pool's queue.
        ioThreadPool().setMaxThreadCount(1);
        SerialLane other;
        auto gate = std::make_shared<test::JobGate>();
        auto held = std::make_shared<std::atomic<bool>>(false);
        holdLane(other, gate, held);
        QTRY_VERIFY(held->load());
        SerialLane lane(atQuit, std::stop_token());
        auto record = std::make_shared<LaneRecord>();
        auto seen = std::make_shared<LaneSeen>();
        QCoro::Task<> waiting = awaitLaneJob(lane, record, 7, false, {}, seen);
        ioThreadPool().clear();
        ioThreadPool().setMaxThreadCount(ioPoolMaxThreads);
        gate->open();
        QCoro::waitFor(waiting);
        QCOMPARE(seen->outcome, outcome);
        QVERIFY(!lane.busy());
    }
};

TAVRIN_TEST(SerialLaneTest)
#include "SerialLaneTest.moc"
