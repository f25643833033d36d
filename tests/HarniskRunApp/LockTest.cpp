/*
 * Checks that the lock's body runs alone, even with two threads competing, and that an exception
 * leaves the lock usable.
 */
#include "HarniskRunApp/Lock.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <set>
#include <stdexcept>
#include <thread>

using namespace tavrin::runapp;

class LockTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoThreadsLoseNoInsert()
    {
        Lock<std::set<int>> numbers;
        auto insert = [&numbers](int from) {
            // The threads insert 0 to 999 and 1000 to 1999. The ranges do not overlap, so a total
            // below 2000 means that an insert was lost.
            for (int i = from; i < from + 1000; ++i)
                numbers.withLock([i](std::set<int>& set) { set.insert(i); });
        };
        std::thread first(insert, 0);
        std::thread second(insert, 1000);
        first.join();
        second.join();
        QCOMPARE(numbers.withLock([](std::set<int>& set) { return set.size(); }), std::size_t(2000));
    }

    void aThrowingBodyKeepsItsChangesAndPassesTheError()
    {
        Lock<int> value(1);
        try {
            value.withLock([](int& v) {
                v = 7;
                throw std::invalid_argument("no");
            });
            QFAIL("the error did not pass through");
        } catch (const std::invalid_argument& error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("no"));
        }
        // The change made before the throw stays, with no rollback. Getting here at all shows that
        // the lock was released, since taking it again would otherwise block.
        QCOMPARE(value.withLock([](int& v) { return v; }), 7);
    }
};

TAVRIN_TEST(LockTest)

#include "LockTest.moc"
