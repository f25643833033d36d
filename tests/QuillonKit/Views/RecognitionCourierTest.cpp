#include "QuillonKit/Views/Live/QVNRecognitionCourier.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QtTest>

#include <optional>

using namespace tavrin::quillon;

namespace {

// What one wait on the courier saw.
struct Waited {
    std::optional<bool> answered;
};

QCoro::Task<> waitOn(QVNRecognitionCourier& courier, Waited& seen)
{
    auto done = qCoro(&courier, &QVNRecognitionCourier::done);
    seen.answered = co_await done;
}

} // namespace

class RecognitionCourierTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The answer and the time limit can land in the same turn of the loop; the wait is a queued
    // connection, so a second done() would be delivered to a waiter that has already gone.
    void theFirstSettlingAloneWakesTheWaiter_data()
    {
        QTest::addColumn<bool>("first");
        QTest::newRow("the answer, then the limit") << true;
        QTest::newRow("the limit, then the answer") << false;
    }
    void theFirstSettlingAloneWakesTheWaiter()
    {
        QFETCH(bool, first);
        QVNRecognitionCourier courier;
        QSignalSpy done(&courier, &QVNRecognitionCourier::done);
        Waited seen;
        QCoro::Task<> waiting = waitOn(courier, seen);
        courier.settle(first);
        courier.settle(!first);
        QTRY_COMPARE(seen.answered, std::optional(first));
        QCoreApplication::sendPostedEvents(&courier);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toBool(), first);
    }
};

TAVRIN_TEST(RecognitionCourierTest)
#include "RecognitionCourierTest.moc"
