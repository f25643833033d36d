/*
 * Sends a coroutine to a CoroutineThread and checks that it runs there, while its value or
 * exception comes back on the caller's thread. travel() spins a local event loop until the
 * awaiting coroutine ends, and returns what each step recorded in a Trip.
 */
#include "common/CoroutineThread.h"
#include "tests/support/TestRegistry.h"

#include <QEventLoop>
#include <QtTest>

#include <stdexcept>

using namespace tavrin;

namespace {

// The call's value and the thread each step ran on, read after the caller's loop has seen its end.
struct Trip {
    // Stays 0 when the call throws, since the assignment is then skipped.
    int value = 0;
    QThread* inside = nullptr;
    QThread* after = nullptr;
    QString error;
};

Trip travel(CoroutineThread& thread, bool fail)
{
    Trip trip;
    QEventLoop loop;
    // What it needs comes in as parameters, by reference to locals of travel() that live until the
    // loop has ended.
    auto outer = [](CoroutineThread& on, bool failing, Trip& out, QEventLoop& done) -> QCoro::Task<> {
        try {
            // Naming the task keeps temporaries out of the co_await expression, which GCC 12 would
            // destroy twice.
            auto call = on.run([&out, failing]() -> QCoro::Task<int> {
                out.inside = QThread::currentThread();
                if (failing)
                    throw std::runtime_error("refused");
                co_return 7;
            });
            out.value = co_await call;
        } catch (const std::runtime_error& error) {
            out.error = QString::fromUtf8(error.what());
        }
        // Reached after a value and after an exception alike, so both rows check the thread and
        // end the loop.
        out.after = QThread::currentThread();
        done.quit();
    };
    auto running = outer(thread, fail, trip, loop);
    // A quit() before exec() would be lost, so the call has to come back through this loop.
    loop.exec();
    return trip;
}

} // namespace

class CoroutineThreadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aCallRunsThereAndComesBackWithItsValueOrError_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("value") << false;
        QTest::newRow("exception") << true;
    }
    void aCallRunsThereAndComesBackWithItsValueOrError()
    {
        QFETCH(bool, fail);
        CoroutineThread thread(u"test-loop"_qs);
        const Trip trip = travel(thread, fail);
        QVERIFY(trip.inside && trip.inside != QThread::currentThread());
        QCOMPARE(trip.after, QThread::currentThread());
        QCOMPARE(trip.value, fail ? 0 : 7);
        QCOMPARE(trip.error, fail ? u"refused"_qs : QString());
    }
};

TAVRIN_TEST(CoroutineThreadTest)
#include "CoroutineThreadTest.moc"
