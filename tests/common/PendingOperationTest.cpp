#include "common/PendingOperation.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QtTest>

#include <memory>
#include <optional>

using namespace tavrin;

namespace {

// What the awaited operation hands back: emitted by the test when the operation may go on.
class OperationResume final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void go();
};

// What one run of the operation saw.
struct OperationSeen {
    bool refused = false;
    bool busyWhileWaiting = false;
    bool resumed = false;
    std::optional<bool> finished; // finish()'s answer
};

// The shape of a view's operation: start, wait, finish. The mark lives outside the owner so that
// the test can read it after the owner has gone (inside a deleted owner it would be freed memory).
QCoro::Task<> pendingOperation(QObject& owner, bool& busy, OperationResume& resume, OperationSeen& seen)
{
    std::optional<PendingOperation> pending = PendingOperation::start(owner, busy);
    if (!pending) {
        seen.refused = true;
        co_return;
    }
    seen.busyWhileWaiting = busy;
    auto resumed = qCoro(&resume, &OperationResume::go);
    co_await resumed;
    seen.resumed = true;
    seen.finished = pending->finish();
}

} // namespace

class PendingOperationTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anOperationClearsTheMarkOnlyWhileItsOwnerExists_data()
    {
        QTest::addColumn<bool>("ownerDeleted");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<bool>("busyAfter");
        QTest::newRow("owner stays") << false << true << false;
        QTest::newRow("owner deleted while waiting") << true << false << true;
    }
    void anOperationClearsTheMarkOnlyWhileItsOwnerExists()
    {
        QFETCH(bool, ownerDeleted);
        QFETCH(bool, finished);
        QFETCH(bool, busyAfter);
        auto owner = std::make_unique<QObject>();
        bool busy = false;
        OperationResume resume;
        OperationSeen seen;
        QCoro::Task<> running = pendingOperation(*owner, busy, resume, seen);
        QVERIFY(seen.busyWhileWaiting);
        QVERIFY(busy);
        QVERIFY(!seen.resumed);
        if (ownerDeleted)
            owner.reset();
        Q_EMIT resume.go();
        QTRY_VERIFY(seen.resumed);
        QCOMPARE(seen.finished, std::optional(finished));
        QCOMPARE(busy, busyAfter);
    }

    void aSecondStartWhileBusyIsRefusedAndLeavesTheFirstToFinish()
    {
        QObject owner;
        bool busy = false;
        OperationResume resume;
        OperationSeen first;
        OperationSeen second;
        QCoro::Task<> running = pendingOperation(owner, busy, resume, first);
        QCoro::Task<> refused = pendingOperation(owner, busy, resume, second);
        QVERIFY(second.refused);
        QVERIFY(busy); // the refused start leaves the first one's mark alone
        Q_EMIT resume.go();
        QTRY_VERIFY(first.resumed);
        QCOMPARE(first.finished, std::optional(true));
        QVERIFY(!busy);
        QVERIFY(!second.resumed);
        // Free again: a new start is taken.
        OperationSeen third;
        QCoro::Task<> again = pendingOperation(owner, busy, resume, third);
        QVERIFY(!third.refused);
        QVERIFY(busy);
        // The new start finishes like the first, so that no operation outlives the test.
        Q_EMIT resume.go();
        QTRY_VERIFY(third.resumed);
        QCOMPARE(third.finished, std::optional(true));
        QVERIFY(!busy);
    }

    void theMovedOperationAloneClearsTheMark()
    {
        QObject owner;
        bool busy = false;
        PendingOperation first(owner, busy);
        QVERIFY(busy);
        PendingOperation moved(std::move(first));
        QVERIFY(!first.finish()); // NOLINT(bugprone-use-after-move): the moved-from one holds nothing
        QVERIFY(busy);
        QVERIFY(moved.ownerAlive());
        QVERIFY(moved.finish());
        QVERIFY(!busy);
        // A second finish only tells: a mark set again since stays.
        busy = true;
        QVERIFY(moved.finish());
        QVERIFY(busy);
    }
};

TAVRIN_TEST(PendingOperationTest)
#include "PendingOperationTest.moc"
