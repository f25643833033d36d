/*
 * Drives the removal queue with fake removals that delete nothing, so each case decides the
 * outcome, the bytes and the pace itself. workOf builds the work, a coroutine handed to setPerform
 * answers for it, and the case reads the result back through jobs(), state() or freed(). A removal
 * that sleeps goes on only while the event loop turns, so a case that runs jobs waits with
 * QTRY_VERIFY until working() is false before it reads how they ended.
 */
#include "Tavrin/DevSpace/FreeQueue.h"
#include "common/Dates.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QtTest>

#include <chrono>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// The bare key serves as the title too; the work's own key() comes out with a prefix, so "a" here
// is "hfModel:a" in the queue.
FreeWork workOf(const QString& key, qint64 bytes = 10)
{
    DiskOffer offer;
    offer.kind = DiskOffer::Kind::hfModel;
    offer.key = key;
    offer.title = key;
    offer.bytes = bytes;
    return FreeWork::disk(offer);
}

// A removal that takes a moment and answers done with the work's bytes; the keys it saw.
struct SlowRemoval {
    // Filled before the sleep, so it holds the order in which removals began.
    QStringList seen;
    // The returned function points back to this object, so the object must live until the queue
    // has stopped working.
    FreeQueue::Perform perform()
    {
        return [this](FreeWork work) -> QCoro::Task<FreeState> {
            seen.append(work.key());
            // Keeps the job running long enough for a case to look at the queue, enqueue more or
            // cancel in the meantime.
            co_await QCoro::sleepFor(20ms);
            co_return FreeState::done(work.bytes());
        };
    }
};

// Adds the prefix itself, so it finds only works made by workOf; a work keyed by a bare path must
// be asked for through queue.state. "none" means the queue gives no state for the key.
QString keyState(const FreeQueue& queue, const QString& key)
{
    const std::optional<FreeState> state = queue.state(u"hfModel:"_qs + key);
    return state ? state->name() : u"none"_qs;
}

} // namespace

// The removal queue: one job at a time in queue order, no second open job for a key, cancelling
// and pruning, and what it freed.
class FreeQueueTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runsOneAtATimeInOrder()
    {
        FreeQueue queue(&dates::now);
        SlowRemoval removal;
        queue.setPerform(removal.perform());
        std::vector<QString> finished;
        queue.setOnFinish([&finished](const FreeJob& job) { finished.push_back(job.work.key()); });
        // Both jobs for a are taken here, which makes three. The later call adds only c, since a
        // is still open then, which makes four.
        queue.enqueue({workOf(u"a"_qs), workOf(u"b"_qs), workOf(u"a"_qs)});
        QCOMPARE(queue.jobs().size(), std::size_t(3));
        // The first job starts within enqueue itself: the event loop has not turned yet.
        QCOMPARE(queue.jobs()[0].state.kind, FreeState::Kind::running);
        queue.enqueue({workOf(u"a"_qs), workOf(u"c"_qs)});
        QCOMPARE(queue.jobs().size(), std::size_t(4));
        QTRY_VERIFY(!queue.working());
        QCOMPARE(removal.seen, (QStringList{u"hfModel:a"_qs, u"hfModel:b"_qs, u"hfModel:a"_qs, u"hfModel:c"_qs}));
        QCOMPARE(finished.size(), std::size_t(4));
        QVERIFY(queue.open().empty());
        // Finished jobs do not stand in the way of a new one for the same key, so a goes in again
        // as the fifth.
        queue.enqueue({workOf(u"a"_qs)});
        QCOMPARE(queue.jobs().size(), std::size_t(5));
        QTRY_VERIFY(!queue.working());
    }

    // A measurement begun after a job was skipped drops that skip, so that its old reason does
    // not stand beside what the measurement found; later skips, other outcomes and works the
    // measurement did not cover stay.
    void aMeasurementSinceDropsOlderSkips()
    {
        // The queue reads this clock by reference, so moving it sets the time of what happens
        // next: the early jobs end at 12:00, the measurement is at 12:01 and the late job ends at
        // 12:02.
        QDateTime clock(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);
        FreeQueue queue([&clock] { return clock; });
        queue.setPerform([](FreeWork work) -> QCoro::Task<FreeState> {
            co_return work.key().endsWith(u"done"_qs) ? FreeState::done(work.bytes())
                                                      : FreeState::skipped(u"sleep is running in it"_qs);
        });
        // Its key is the path without a prefix, and it is no DiskOffer, so the filter given to
        // forgetSkipped leaves its skip standing.
        const DiskWatch::ProjectSpace project{u"/p/left"_qs, u"left"_qs, u"Park"_qs, 10, {}, std::nullopt};
        queue.enqueue({workOf(u"early"_qs), workOf(u"early-done"_qs), FreeWork::leftovers(project)});
        QTRY_VERIFY(!queue.working());
        const QDateTime measured = clock.addSecs(60);
        clock = clock.addSecs(120);
        queue.enqueue({workOf(u"late"_qs)});
        QTRY_VERIFY(!queue.working());
        // Made only after the jobs have settled, so it counts nothing but what forgetSkipped
        // emits. The second call finds nothing left to drop and must stay silent.
        QSignalSpy changed(&queue, &FreeQueue::jobsChanged);
        queue.forgetSkipped(measured,
                            [](const FreeWork& work) { return std::holds_alternative<DiskOffer>(work.what); });
        QCOMPARE(keyState(queue, u"early"_qs), u"none"_qs);
        QCOMPARE(keyState(queue, u"early-done"_qs), u"done"_qs);
        QCOMPARE(keyState(queue, u"late"_qs), u"skipped"_qs);
        QCOMPARE(queue.state(u"/p/left"_qs).value_or(FreeState{}).name(), u"skipped"_qs);
        QCOMPARE(changed.count(), 1);
        queue.forgetSkipped(measured,
                            [](const FreeWork& work) { return std::holds_alternative<DiskOffer>(work.what); });
        QCOMPARE(changed.count(), 1);
    }

    void waitsWithoutPerform()
    {
        FreeQueue queue(&dates::now);
        queue.enqueue({workOf(u"a"_qs)});
        QCOMPARE(queue.open().size(), std::size_t(1));
        QCOMPARE(queue.jobs().front().state.kind, FreeState::Kind::waiting);
        SlowRemoval removal;
        queue.setPerform(removal.perform());
        // By the end both jobs have run: the one enqueued before there was a perform is not lost.
        queue.enqueue({workOf(u"b"_qs)});
        QTRY_VERIFY(!queue.working());
        QCOMPARE(removal.seen.size(), 2);
    }

    void cancelOnlyWhileWaiting()
    {
        FreeQueue queue(&dates::now);
        SlowRemoval removal;
        queue.setPerform(removal.perform());
        queue.enqueue({workOf(u"a"_qs), workOf(u"b"_qs)});
        const QUuid running = queue.jobs()[0].id;
        const QUuid waiting = queue.jobs()[1].id;
        queue.cancel(running);
        queue.cancel(waiting);
        // An id the queue does not know changes nothing.
        queue.cancel(QUuid::createUuid());
        QCOMPARE(queue.jobs()[0].state.kind, FreeState::Kind::running);
        QCOMPARE(queue.jobs()[1].state.kind, FreeState::Kind::cancelled);
        QVERIFY(queue.jobs()[1].finishedAt);
        QTRY_VERIFY(!queue.working());
        QCOMPARE(removal.seen, QStringList{u"hfModel:a"_qs});
        // A cancelled job gives its key no state, as if it had never been queued.
        QCOMPARE(keyState(queue, u"b"_qs), u"none"_qs);
        QCOMPARE(keyState(queue, u"a"_qs), u"done"_qs);
        // Without a perform the new job for a stays waiting and can be cancelled; the key then
        // falls back to its earlier outcome, done.
        queue.setPerform({});
        queue.enqueue({workOf(u"a"_qs)});
        queue.cancel(queue.jobs().back().id);
        QCOMPARE(keyState(queue, u"a"_qs), u"done"_qs);
    }

    void prunesToTheNewestFinished()
    {
        FreeQueue queue(&dates::now);
        queue.setPerform([](FreeWork work) -> QCoro::Task<FreeState> { co_return FreeState::skipped(work.key()); });
        std::vector<FreeWork> works;
        // Keys 0 to 44 finish in order and the oldest go first: with 5 at the front, 5 to 44
        // remain, which is 40 jobs. This count and the expected front key must change along with
        // keptFinished.
        for (int i = 0; i < 45; ++i)
            works.push_back(workOf(QString::number(i)));
        queue.enqueue(works);
        QTRY_VERIFY(!queue.working());
        QCOMPARE(queue.jobs().size(), FreeQueue::keptFinished);
        QCOMPARE(queue.jobs().front().work.key(), u"hfModel:5"_qs);
        queue.enqueue({workOf(u"x"_qs)});
        QTRY_VERIFY(!queue.working());
        QCOMPARE(queue.jobs().size(), FreeQueue::keptFinished);
    }

    void freedCountsDoneJobsSince()
    {
        FreeQueue queue(&dates::now);
        queue.setPerform([](FreeWork work) -> QCoro::Task<FreeState> {
            // A key ending in t is moved to the trash instead of removed. Its 2 GB are not counted
            // as freed, so only the 3 GB of the one done job remain.
            co_return work.key().endsWith(u't') ? FreeState::trashed(work.bytes()) : FreeState::done(work.bytes());
        });
        // A second back, so that jobs ending right away still fall after the start.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        queue.enqueue({workOf(u"3gb"_qs, 3'000'000'000), workOf(u"2gbt"_qs, 2'000'000'000)});
        QTRY_VERIFY(!queue.working());
        const FreeQueue::Freed today = queue.freed(before);
        QCOMPARE(today.bytes, qint64(3'000'000'000));
        QCOMPARE(today.jobs, 1);
        QCOMPARE(queue.freed(QDateTime::currentDateTimeUtc().addSecs(60)).jobs, 0);
    }

    void workTitlesAndBytes()
    {
        const qint64 gb = 1'000'000'000;
        // The size is the sum of the listed folders, 1 + 2 = 3 GB, not the 10 GB given for the
        // whole project.
        const FreeWork leftovers = FreeWork::leftovers(
            {u"/p/app"_qs, u"app"_qs, u"Park"_qs, 10 * gb, {{u"/p/app/a"_qs, gb}, {u"/p/app/b"_qs, 2 * gb}}});
        QCOMPARE(leftovers.bytes(), 3 * gb);
        QCOMPARE(leftovers.title(), u"Build leftovers app"_qs);
        QCOMPARE(leftovers.key(), u"/p/app"_qs);
        DevSpace::Item item;
        item.path = u"/h/.gradle/caches"_qs;
        item.title = u"Gradle"_qs;
        item.bytes = 7;
        QCOMPARE(FreeWork::dev(item, DevSpace::Tier::kannWeg).key(), u"/h/.gradle/caches"_qs);
        QCOMPARE(workOf(u"/m"_qs).key(), u"hfModel:/m"_qs);
    }
};

TAVRIN_TEST(FreeQueueTest)
#include "FreeQueueTest.moc"
