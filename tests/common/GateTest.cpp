/*
 * Checks that AsyncGate, alone and in front of process launches, admits callers in arrival order
 * and hands a freed permit to the next one waiting. Real threads, and in the second test real
 * shell children, are kept in step by polling a counter, a vector or marker files before the next
 * move. The second test uses the gate that ProcessRunner::gate() returns and needs its 32 permits
 * free at the start.
 */
#include "common/AsyncGate.h"
#include "common/ProcessRunner.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QtTest>

#include <mutex>
#include <thread>
#include <vector>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// Polls `condition` for up to `limit`.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so it is evaluated at least once, even with a
    // very short limit.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

} // namespace

class GateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitersAreAdmittedInArrivalOrder()
    {
        AsyncGate gate(2);
        gate.enter();
        gate.enter();
        QCOMPARE(gate.freePermits(), 0);

        std::mutex mutex;
        std::vector<int> admitted;
        std::vector<std::thread> waiters;
        for (int number = 1; number <= 3; ++number) {
            waiters.emplace_back([&, number] {
                gate.enter();
                std::lock_guard lock(mutex);
                admitted.push_back(number);
            });
            // The next thread starts only once this one is counted as waiting; otherwise the
            // system's scheduling would decide the arrival order.
            QVERIFY(eventually([&] { return gate.waitingCount() == number; }));
        }
        for (std::size_t released = 1; released <= 3; ++released) {
            gate.leave();
            // One release at a time: two admitted threads could reach the mutex in either order
            // and make `admitted` differ from the order of admission.
            QVERIFY(eventually([&] {
                std::lock_guard lock(mutex);
                return admitted.size() == released;
            }));
            QCOMPARE(gate.freePermits(), 0); // each permit passed straight on
        }
        for (auto& waiter : waiters)
            waiter.join();
        QCOMPARE(admitted, (std::vector<int>{1, 2, 3}));
        gate.leave(); // the two permits now held by waiters 2 and 3
        gate.leave();
        QCOMPARE(gate.freePermits(), 2);
        QCOMPARE(gate.waitingCount(), 0);
    }

    // 32 children run at once; launches beyond them wait and start, in arrival order, each as
    // soon as one running child ends.
    void launchesBeyondThirtyTwoWaitTheirTurn()
    {
        const QString folder = test::homeDir() + "/gate";
        QVERIFY(QDir().mkpath(folder));
        const auto started = [&](int n) { return QFile::exists(folder + "/started-" + QString::number(n)); };
        const auto release = [&](int n) { test::writeFile(folder + "/release-" + QString::number(n), ""); };
        // After `-c script`, sh takes the next argument as $0, here the folder, and the one after
        // as $1, the child's number. The child marks its start and then lives until its release
        // file exists.
        const QString script = "touch \"$0/started-$1\"; while [ ! -e \"$0/release-$1\" ]; do sleep 0.02; done";

        std::vector<std::thread> callers;
        // Indexed by child number, so slot 0 stays unused. The vector never grows and each thread
        // writes only its own element, so no lock is needed.
        std::vector<int> statuses(36, -1);
        const auto startCaller = [&](int n) {
            callers.emplace_back([&, n] {
                statuses[std::size_t(n)] = ProcessRunner::run({.program = "/bin/sh",
                                                               .arguments = {"-c", script, folder, QString::number(n)},
                                                               .gated = true})
                                               .exitCode;
            });
        };
        for (int n = 1; n <= 32; ++n)
            startCaller(n);
        // All 32 children must be running before caller 33 starts, or it could take a permit
        // itself instead of waiting.
        QVERIFY(eventually([&] {
            for (int n = 1; n <= 32; ++n)
                if (!started(n))
                    return false;
            return true;
        }));
        QCOMPARE(ProcessRunner::gate().freePermits(), 0);
        for (int n = 33; n <= 35; ++n) {
            startCaller(n);
            QVERIFY(eventually([&] { return ProcessRunner::gate().waitingCount() == n - 32; }));
        }
        // The three wait at the gate; nothing marks that they go on waiting: a while for one to start.
        QVERIFY(!eventually([&] { return started(33) || started(34) || started(35); }, 300ms));

        for (int n = 33; n <= 35; ++n) {
            // For n = 33 this ends child 3, which frees one permit, so only child 33 may start;
            // the check below gives child 34 a while to prove otherwise.
            release(n - 30); // ends child 3, 4, 5 in turn
            QVERIFY(eventually([&] { return started(n); }));
            if (n < 35)
                QVERIFY(!eventually([&] { return started(n + 1); }, 150ms));
        }
        // Children still running need their release file before the joins, which would otherwise
        // never return. Writing those of 3, 4 and 5 again changes nothing.
        for (int n = 1; n <= 35; ++n)
            release(n);
        for (auto& caller : callers)
            caller.join();
        for (int n = 1; n <= 35; ++n)
            QCOMPARE(statuses[std::size_t(n)], 0);
        QCOMPARE(ProcessRunner::gate().freePermits(), 32);
        QCOMPARE(ProcessRunner::gate().waitingCount(), 0);
    }
};

TAVRIN_TEST(GateTest)
#include "GateTest.moc"
