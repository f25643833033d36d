/*
 * Checks when showing the window starts its background checks. RefreshPlan decides which steps are
 * due from the time, the load hint setting and the steps still running, and is tested alone with
 * made-up times. MainWindowStore runs the steps as coroutines and reports their end; it is tested
 * with a settable clock and with checks the test holds open. A step starts again only when its
 * last run has ended and the debounce time has passed.
 */
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using namespace tavrin;
using namespace std::chrono_literals;
using Clock = RefreshPlan::Clock;
// Each showing of the window: its second after the first, and whether load hints are on.
using Showings = QList<std::pair<int, bool>>;

namespace {

// Step names as the plan gives them; a filled step has to use the same text to be started.
const QString disk = QStringLiteral("checkDisk");
const QString costs = QStringLiteral("scanCosts");

// A check that runs until the test lets it end.
class HeldCheck final : public QObject {
    Q_OBJECT
public:
    int starts = 0;

    // A QCoro task runs at once up to its first wait, so starts is already raised when
    // refreshMainWindow returns. The closure keeps a pointer to this object, which must live as
    // long as the step can be started.
    MainWindowStore::Step step()
    {
        return [this]() -> QCoro::Task<> {
            ++starts;
            co_await qCoro(this, &HeldCheck::released);
        };
    }
    // Ends the runs waiting at this moment; a signal sent while none waits has no effect on a
    // later run.
    void release() { Q_EMIT released(); }

Q_SIGNALS:
    void released();
};

// One showing of the window: what each call of start() gave, as "step,step|step".
QString plan(RefreshPlan& plan, const Showings& showings, const QStringList& finishedBefore = {})
{
    QStringList rounds;
    // The plan sees only these made-up times, so no test row has to wait.
    const Clock::time_point origin{};
    for (const auto& [second, loadHints] : showings) {
        // True just before the second showing: the listed steps end between the first and the
        // second, and the others count as still running.
        if (rounds.size() == 1)
            for (const QString& step : finishedBefore)
                plan.finished(step);
        // A showing that starts nothing adds an empty text, which leaves a bare "|" at the end of
        // the result.
        rounds << plan.start(origin + std::chrono::seconds(second), loadHints).join(u',');
    }
    return rounds.join(u'|');
}

} // namespace

class RefreshTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsEachStepOnceWithinTheDebounce_data()
    {
        QTest::addColumn<Showings>("showings");
        QTest::addColumn<QStringList>("finishedAfterFirst");
        QTest::addColumn<QString>("started");
        // The checks in the order a showing starts them, written out.
        const QStringList everything{
            u"refreshClaudeActivity"_qs,     u"refreshDashboardChecks"_qs,      u"scanCosts"_qs,
            u"refreshSessionsAndDoorman"_qs, u"refreshAndSyncVault"_qs,         u"checkDisk"_qs,
            u"takeLoadSnapshot"_qs,          u"refreshClaudeLimitsAndTokens"_qs};
        const QString all = everything.join(u',');
        // Switching load hints off removes this step and keeps the order of the others.
        QStringList withoutLoad = everything;
        withoutLoad.removeAll(u"takeLoadSnapshot"_qs);
        // With the debounce of 5 seconds used below, 2 seconds lie inside it and 6 outside.
        const Showings twiceQuickly{{0, true}, {2, true}};
        const Showings twiceApart{{0, true}, {6, true}};

        QTest::newRow("first showing starts every step") << Showings{{0, true}} << QStringList{} << all;
        QTest::newRow("load hints off: seven steps") << Showings{{0, false}} << QStringList{} << withoutLoad.join(u',');
        // Having ended is not enough: at second 2 the debounce still holds each step back.
        QTest::newRow("shown twice within seconds, all finished: once") << twiceQuickly << everything << all + u'|';
        QTest::newRow("shown again later, all finished: again") << twiceApart << everything << all + u'|' + all;
        // At second 6 the debounce is over for all steps, but only scanCosts has ended, so it
        // alone starts again.
        QTest::newRow("shown again later, only the cost scan ended")
            << twiceApart << QStringList{everything.filter(QStringLiteral("Costs"))} << all + u'|' + costs;
        // The debounce is kept for each step: at second 1 the load snapshot has not started yet
        // and may run, while the other seven are held back.
        QTest::newRow("load hints switched on later") << Showings{{0, false}, {1, true}} << everything
                                                      << withoutLoad.join(u',') + u'|' + RefreshPlan::loadSnapshotStep;
    }

    void startsEachStepOnceWithinTheDebounce()
    {
        QFETCH(Showings, showings);
        QFETCH(QStringList, finishedAfterFirst);
        RefreshPlan refresh(5s);
        QTEST(plan(refresh, showings, finishedAfterFirst), "started");
    }

    // The store starts each filled step in a task of its own; a check still running is not
    // started beside itself, whatever the time; once it ended, a later showing starts it again.
    void storeStartsFilledStepsWithoutSecondCopies()
    {
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        MainWindowStore window(store, nullptr, 5s);
        Clock::time_point now{};
        // The store reads this variable by reference, so adding to it moves the time without
        // waiting.
        window.setClock([&now] { return now; });
        HeldCheck diskCheck;
        HeldCheck costScan;
        window.setRefreshStep(disk, diskCheck.step());
        window.setRefreshStep(costs, costScan.step());
        QSignalSpy ended(&window, &MainWindowStore::refreshStepEnded);

        window.refreshMainWindow();
        window.refreshMainWindow(); // shown twice in a row
        // Two showings at the same time give one start each.
        QCOMPARE(diskCheck.starts, 1);
        QCOMPARE(costScan.starts, 1);
        QVERIFY(window.refreshing(disk));
        // A step without a function is not left marked as running, which would block it for good.
        QVERIFY(!window.refreshing(QStringLiteral("refreshClaudeActivity"))); // nobody filled it

        costScan.release();
        // The waiting coroutine goes on through the event loop, hence the wait for its end signal.
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ended.front().front().toString(), costs);
        // Far past the debounce of 5 seconds, so only a check still running can hold its step back
        // now.
        now += 60s;
        window.refreshMainWindow(); // the disk check still runs
        QCOMPARE(diskCheck.starts, 1);
        // The cost scan had ended and starts a second time; the disk check was never released and
        // stays at one.
        QCOMPARE(costScan.starts, 2);

        diskCheck.release();
        QTRY_VERIFY(!window.refreshing(disk));
        now += 60s;
        // Now the roles are swapped: the disk check starts its second run while the second cost
        // scan is still open.
        window.refreshMainWindow();
        QCOMPARE(diskCheck.starts, 2);
        diskCheck.release();
        costScan.release();
        // Two runs of each check have ended, 2 + 2 = 4, so no waiting run is left behind at the
        // end.
        QTRY_COMPARE(ended.count(), 4);
    }

    void aFailedCheckEndsAndRunsAgain()
    {
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        MainWindowStore window(store, nullptr, 5s);
        Clock::time_point now{};
        window.setClock([&now] { return now; });
        int runs = 0;
        window.setRefreshStep(disk, [&runs]() -> QCoro::Task<> {
            ++runs;
            throw std::runtime_error("disk gone");
            // Never reached, but it makes the lambda a coroutine. The exception is then kept in
            // the task instead of leaving the call directly.
            co_return;
        });
        // Has to stand before the call that logs, and covers one message; that is why it is
        // repeated before the second showing. The test fails if the warning does not come.
        QTest::ignoreMessage(QtWarningMsg, "Refresh step checkDisk failed: disk gone");
        window.refreshMainWindow();
        // The step throws before any wait, so it has already ended here and no event loop is
        // needed.
        QVERIFY(!window.refreshing(disk));
        // Past the debounce of 5 seconds; a failed run is held back by it like any other.
        now += 10s;
        QTest::ignoreMessage(QtWarningMsg, "Refresh step checkDisk failed: disk gone");
        window.refreshMainWindow();
        QCOMPARE(runs, 2);
    }

    void loadHintsOffSkipsTheLoadSample()
    {
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        store.changeConfig([](WibbeltConfig& config) { config.loadHintsEnabled = false; });
        MainWindowStore window(store);
        int samples = 0;
        // The step is filled, so the count of 0 comes from the setting and not from a missing
        // function.
        window.setRefreshStep(RefreshPlan::loadSnapshotStep, [&samples]() -> QCoro::Task<> {
            ++samples;
            co_return;
        });
        window.refreshMainWindow();
        QCOMPARE(samples, 0);
    }
};

TAVRIN_TEST(RefreshTest)
#include "RefreshTest.moc"
