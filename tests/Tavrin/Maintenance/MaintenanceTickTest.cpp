/*
 * Drives MaintenanceTick and CadencePlan on a simulated clock, so that months of upkeep pass
 * without real waiting. CountingRuns stands in for the work: it holds the config with the last-run
 * stamps, the load and quota switches, the current time, and a record of what was started and with
 * which budget. A test sets these up, calls tick() once or hour by hour, then reads the report,
 * the counters, the stamps and the captured log. The ticker takes its time from runs.now(), so
 * runs.advance() is what makes a run fall due.
 */
#include "Tavrin/Maintenance/MaintenanceTick.h"
#include "Tavrin/Maintenance/CadencePlan.h"
#include "Tavrin/Maintenance/MaintenanceCadence.h"
#include "tests/Tavrin/Maintenance/CountingRuns.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace tavrin;
using test::CountingRuns;

namespace {

// Seconds, the unit of addSecs() and of the cadence intervals; both are qint64 so that products
// such as 365 * day stay in 64 bits.
constexpr qint64 hour = 3600;
constexpr qint64 day = 86'400;

// The fixed "now" of the tests. It is in UTC, so no daylight saving shift can stretch or shorten
// an age counted in seconds.
const QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);

// Runs one tick to its end: run() returns a coroutine task, and waitFor() spins an event loop
// until it has finished. A tick that is held open would block here, so the test of overlapping
// ticks keeps its first task itself.
MaintenanceTick::Report tick(MaintenanceTick& ticker)
{
    return QCoro::waitFor(ticker.run());
}

struct YearCounts {
    int weekly = 0;
    int monthly = 0;
    int quarterly = 0;
    int ticks = 0;
};

// A year of hourly ticks; the counts are of completed runs (those that stamped).
YearCounts simulateYear(CountingRuns& runs)
{
    // The clock is a lambda over runs, read anew when the ticker asks, so advancing runs also
    // moves the ticker's time.
    MaintenanceTick ticker(runs, [&runs] { return runs.now(); });
    YearCounts counts;
    // Both start empty, like the stamps of a fresh config, so a first tick that stamps already
    // counts as a completed run.
    std::optional<QDateTime> monthly;
    std::optional<QDateTime> quarterly;
    // The bound is exclusive: 365 * 24 = 8760 ticks, the last one 23 hours into day 364.
    for (qint64 at = 0; at < 365 * day; at += hour) {
        tick(ticker);
        ++counts.ticks;
        // A completed run shows as a changed stamp. A run that was started but left its stamp
        // alone is not counted, which lets the caller compare completed runs with the budgets
        // handed out.
        if (runs.config.lastMonthlyRun != monthly)
            ++counts.monthly;
        if (runs.config.lastQuarterlyRun != quarterly)
            ++counts.quarterly;
        monthly = runs.config.lastMonthlyRun;
        quarterly = runs.config.lastQuarterlyRun;
        // Moves on only after the stamps are read. The hour between ticks also keeps stamps of
        // neighbouring ticks distinct; on a standing clock a second run would leave an equal stamp
        // and go unnoticed.
        runs.advance(hour);
    }
    // Weekly runs are not derived from stamps: the counter in runs is taken over once at the end.
    counts.weekly = runs.weekly;
    return counts;
}

} // namespace

class MaintenanceTickTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cadenceNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cadence"); // -1: none
        QTest::addColumn<qint64>("interval");
        QTest::newRow("daily") << u"daily"_qs << int(MaintenanceCadence::Daily) << day;
        QTest::newRow("weekly") << u"weekly"_qs << int(MaintenanceCadence::Weekly) << 7 * day;
        QTest::newRow("monthly") << u"monthly"_qs << int(MaintenanceCadence::Monthly) << 30 * day;
        QTest::newRow("quarterly") << u"quarterly"_qs << int(MaintenanceCadence::Quarterly) << 90 * day;
        // Names are matched by case, so a capital letter is refused. The interval of 0 in the
        // refused rows is a filler, since the test returns before comparing it.
        QTest::newRow("capital letter") << u"Quarterly"_qs << -1 << qint64(0);
        QTest::newRow("empty") << QString() << -1 << qint64(0);
    }
    void cadenceNames()
    {
        QFETCH(QString, text);
        QFETCH(int, cadence);
        QFETCH(qint64, interval);
        const std::optional<MaintenanceCadence> parsed = maintenanceCadence::fromString(text);
        // Leaves early for refused names, because the checks below dereference the optional, which
        // must not be done while it is empty.
        if (cadence < 0) {
            QVERIFY(!parsed);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(int(*parsed), cadence);
        // The round trip back to text ties the two directions together: a cadence renamed in only
        // one of them fails here.
        QCOMPARE(maintenanceCadence::toString(*parsed), text);
        QCOMPARE(maintenanceCadence::intervalSeconds(*parsed), interval);
    }

    void plan_data()
    {
        // Ages are seconds before start. The four columns from "weekly" on are the expected plan,
        // which plan() reads through QTEST by column name instead of fetching.
        QTest::addColumn<qint64>("weeklyAge"); // -1: no stamp
        QTest::addColumn<qint64>("monthlyAge");
        QTest::addColumn<qint64>("quarterlyAge");
        QTest::addColumn<bool>("quota");
        QTest::addColumn<bool>("weekly");
        QTest::addColumn<bool>("monthly");
        QTest::addColumn<bool>("quarterly");
        QTest::addColumn<int>("pulled");
        QTest::newRow("fresh record: everything due, nothing pulled")
            << qint64(-1) << qint64(-1) << qint64(-1) << true << true << true << true << 0;
        // With quota to spare, a run due within the coming week is taken early: 30 - 25 = 5 days
        // are left, so monthly is planned and counted as one pulled run. The next row has the same
        // ages without quota and plans nothing.
        QTest::newRow("monthly 25 days, quota to spare")
            << day << 25 * day << day << true << false << true << false << 1;
        QTest::newRow("monthly 25 days, no quota") << day << 25 * day << day << false << false << false << false << 0;
        QTest::newRow("monthly 30 days, no quota") << day << 30 * day << day << false << false << true << false << 0;
        // One day outside the window: 30 - 22 = 8 days are left, more than the seven that may be
        // pulled.
        QTest::newRow("monthly 22 days, quota: a week ahead is not enough")
            << day << 22 * day << day << true << false << false << false << 0;
        // Six days are left on each, 30 - 24 and 90 - 84, so both come early and the count is 2.
        QTest::newRow("both pulled") << day << 24 * day << 84 * day << true << false << true << true << 2;
        // At exactly 90 days the run is due by itself, so it is planned but must not add to the
        // pulled count, even with quota.
        QTest::newRow("quarterly already due is not pulled")
            << day << day << 90 * day << true << false << false << true << 0;
        // One hour short of seven days. Spare quota does not bring the weekly run forward; if the
        // same week-ahead window applied to it, it would be due on every tick.
        QTest::newRow("weekly 6 days 23 hours, quota")
            << 7 * day - hour << day << day << true << false << false << false << 0;
        QTest::newRow("weekly 7 days") << 7 * day << day << day << false << true << false << false << 0;
    }
    void plan()
    {
        QFETCH(qint64, weeklyAge);
        QFETCH(qint64, monthlyAge);
        QFETCH(qint64, quarterlyAge);
        QFETCH(bool, quota);
        // Turns an age into a stamp: 25 * day becomes the moment 25 days before start, and a
        // negative age becomes no stamp at all.
        const auto stamp = [](qint64 age) -> std::optional<QDateTime> {
            return age < 0 ? std::nullopt : std::optional(start.addSecs(-age));
        };
        MaintenanceConfig snapshot;
        snapshot.lastWeeklyRun = stamp(weeklyAge);
        snapshot.lastMonthlyRun = stamp(monthlyAge);
        snapshot.lastQuarterlyRun = stamp(quarterlyAge);
        const CadencePlan plan = CadencePlan::of(snapshot, start, quota);
        QTEST(plan.weekly, "weekly");
        QTEST(plan.monthly, "monthly");
        QTEST(plan.quarterly, "quarterly");
        QTEST(plan.pulledForward, "pulled");
    }

    void weeklySwitchOffNeverRunsTheReport()
    {
        MaintenanceConfig snapshot;
        snapshot.weeklyDigest = false;
        // The missing weekly stamp would make the report due, as in the fresh record row, so only
        // the switch can hold it back.
        QVERIFY(!CadencePlan::of(snapshot, start, true).weekly);
    }

    void switchedOffDoesNothing()
    {
        CountingRuns runs(start);
        runs.config.enabled = false;
        MaintenanceTick ticker(runs, [&runs] { return runs.now(); });
        // Set up before the tick so that it sees what the tick logs. Being switched off has to be
        // silent, unlike the pauses, which log a line.
        test::CapturedMessages messages;
        const MaintenanceTick::Report report = tick(ticker);
        QCOMPARE(int(report.outcome), int(MaintenanceTick::Outcome::Off));
        QCOMPARE(runs.daily, 0);
        QCOMPARE(runs.vocabulary, 0);
        QVERIFY(runs.order.isEmpty());
        QVERIFY(!messages.atInfoOrAbove(u"Rovivo Service"_qs));
    }

    void pausesKeepTheDailyRun_data()
    {
        QTest::addColumn<bool>("load");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("line");
        QTest::newRow("under load") << true << false << int(MaintenanceTick::Outcome::PausedLoad)
                                    << u"Rovivo Service: AI runs paused, the Mac is under load"_qs;
        QTest::newRow("limit tight") << false << true << int(MaintenanceTick::Outcome::PausedLimit)
                                     << u"Rovivo Service: AI runs paused, Claude limit almost reached"_qs;
        QTest::newRow("load wins over the limit")
            << true << true << int(MaintenanceTick::Outcome::PausedLoad) << u"the Mac is under load"_qs;
    }
    void pausesKeepTheDailyRun()
    {
        QFETCH(bool, load);
        QFETCH(bool, limit);
        QFETCH(QString, line);
        CountingRuns runs(start);
        runs.underLoad = load;
        runs.limitTight = limit;
        MaintenanceTick ticker(runs, [&runs] { return runs.now(); });
        // Three hourly rounds show that a pause holds back the AI runs each time while the daily
        // run goes on.
        for (int round = 0; round < 3; ++round) {
            // A new capture for each round, so the line has to be logged every time; one left from
            // an earlier round cannot satisfy the check.
            test::CapturedMessages messages;
            const MaintenanceTick::Report report = tick(ticker);
            QTEST(int(report.outcome), "outcome");
            QVERIFY2(messages.atInfoOrAbove(line), qPrintable(line));
            runs.advance(hour);
        }
        QCOMPARE(runs.daily, 3);
        QCOMPARE(runs.vocabulary, 0);
        QVERIFY(runs.order.isEmpty());
        // Paused runs must not be stamped, or they would count as done and wait a whole interval
        // after the pause ends.
        QVERIFY(!runs.config.lastWeeklyRun && !runs.config.lastMonthlyRun && !runs.config.lastQuarterlyRun);
    }

    void bothDueRunMonthlyFirstWithFullBudgets()
    {
        CountingRuns runs(start);
        runs.config.budgetPerRun = 7;
        // Monthly uses 5 of the 7. If the runs shared one budget, quarterly would be handed the
        // remaining 2; the checks below expect 7 for both.
        runs.monthlyCost = 5;
        MaintenanceTick ticker(runs, [&runs] { return runs.now(); });
        test::CapturedMessages messages;
        const MaintenanceTick::Report report = tick(ticker);
        QCOMPARE(int(report.outcome), int(MaintenanceTick::Outcome::Dispatched));
        // One letter per run in the order started: weekly, then monthly, then quarterly.
        QCOMPARE(runs.order, u"wmq"_qs);
        QCOMPARE(runs.monthlyBudgets, std::vector<qint64>{7});
        QCOMPARE(runs.quarterlyBudgets, std::vector<qint64>{7});
        QCOMPARE(runs.vocabulary, 1);
        // Missing stamps are due anyway: nothing was pulled forward.
        QVERIFY(!messages.atInfoOrAbove(u"pulled"_qs));
    }

    void pullForwardIsLoggedWithItsCount()
    {
        CountingRuns runs(start);
        runs.quotaToSpare = true;
        runs.config.lastWeeklyRun = start;
        // Five days short of 30 and so the only candidate: weekly was stamped just now, and
        // quarterly has 89 days left.
        runs.config.lastMonthlyRun = start.addSecs(-25 * day);
        runs.config.lastQuarterlyRun = start.addSecs(-day);
        MaintenanceTick ticker(runs, [&runs] { return runs.now(); });
        test::CapturedMessages messages;
        tick(ticker);
        QCOMPARE(runs.order, u"m"_qs);
        QVERIFY(messages.atInfoOrAbove(
            u"Rovivo Service: Claude quota would expire otherwise — pulled 1 run(s) forward from next week"_qs));
    }

    void aRunOutOfBudgetIsOfferedAgainWithTheFullBudget()
    {
        CountingRuns runs(start);
        runs.config.budgetPerRun = 3;
        // The cost of 4 exceeds the budget of 3 in each round, so the run never completes and
        // never gets its stamp.
        runs.quarterlyCost = 4; // never fits
        MaintenanceTick ticker(runs, [&runs] { return runs.now(); });
        for (int round = 0; round < 5; ++round) {
            tick(ticker);
            runs.advance(hour);
        }
        // Round brackets make five entries of 3, one per tick; braces would make the two entries 5
        // and 3. Nothing carries over between ticks, neither a debt nor a saved remainder.
        QCOMPARE(runs.quarterlyBudgets, std::vector<qint64>(5, 3));
        QVERIFY(!runs.config.lastQuarterlyRun);
        // The monthly run fitted once and is not offered again within the month.
        QCOMPARE(runs.monthlyBudgets.size(), size_t(1));
    }

    void aSecondTickMeanwhileIsDropped()
    {
        CountingRuns runs(start);
        // Keeps the first tick suspended inside its daily run, which makes the overlap certain
        // instead of a matter of timing.
        runs.holdDaily = true;
        MaintenanceTick ticker(runs, [&runs] { return runs.now(); });
        // The coroutine starts at once and runs up to its first suspension, so running() is
        // already true on the next line. The task is kept in order to collect its report later.
        QCoro::Task<MaintenanceTick::Report> first = ticker.run();
        QVERIFY(ticker.running());
        test::CapturedMessages messages;
        const MaintenanceTick::Report second = tick(ticker);
        QCOMPARE(int(second.outcome), int(MaintenanceTick::Outcome::Busy));
        // Still 1: the busy tick returned before starting a daily run of its own.
        QCOMPARE(runs.daily, 1);
        QVERIFY(messages.atInfoOrAbove(u"a tick is already running"_qs));
        // Has to come before the wait below, which would otherwise never end.
        runs.releaseDaily();
        const MaintenanceTick::Report done = QCoro::waitFor(std::move(first));
        QCOMPARE(int(done.outcome), int(MaintenanceTick::Outcome::Dispatched));
        QCOMPARE(runs.order, u"wmq"_qs);
        QVERIFY(!ticker.running());
        // The next tick runs again.
        runs.holdDaily = false;
        // The clock has not moved since the first tick, yet the outcome is Dispatched again and
        // the daily run is counted anew.
        QCOMPARE(int(tick(ticker).outcome), int(MaintenanceTick::Outcome::Dispatched));
        QCOMPARE(runs.daily, 2);
    }

    void aYearOfHourlyTicks_data()
    {
        QTest::addColumn<bool>("quota");
        QTest::addColumn<int>("weekly");
        QTest::addColumn<int>("monthly");
        QTest::addColumn<int>("quarterly");
        // Days 0, 7, … 364; days 0, 30, … 360; days 0, 90, … 360.
        QTest::newRow("no quota to spare") << false << 53 << 13 << 5;
        // Pulled a week ahead: every 23 and every 83 days; the weekly report stays weekly.
        QTest::newRow("quota always to spare") << true << 53 << 16 << 5;
    }
    void aYearOfHourlyTicks()
    {
        QFETCH(bool, quota);
        CountingRuns runs(start);
        runs.quotaToSpare = quota;
        // Costs of 3 and 4 fit a budget of 10, so each run that is offered also completes and
        // stamps.
        runs.monthlyCost = 3;
        runs.quarterlyCost = 4;
        const YearCounts counts = simulateYear(runs);
        QCOMPARE(counts.ticks, 365 * 24);
        QCOMPARE(runs.daily, 365 * 24);
        QTEST(counts.weekly, "weekly");
        QTEST(counts.monthly, "monthly");
        QTEST(counts.quarterly, "quarterly");
        // Every cadenced run started with the whole budget, and only when it was due.
        QCOMPARE(qsizetype(runs.monthlyBudgets.size()), qsizetype(counts.monthly));
        for (qint64 budget : runs.monthlyBudgets)
            QCOMPARE(budget, qint64(10));
        QCOMPARE(qsizetype(runs.quarterlyBudgets.size()), qsizetype(counts.quarterly));
    }

    void aYearUnderLoadRunsOnlyTheDailyRun()
    {
        CountingRuns runs(start);
        runs.underLoad = true;
        const YearCounts counts = simulateYear(runs);
        QCOMPARE(runs.daily, 365 * 24);
        // The three counts are never negative, so a sum of 0 means each of them is 0.
        QCOMPARE(counts.weekly + counts.monthly + counts.quarterly, 0);
    }
};

TAVRIN_TEST(MaintenanceTickTest)
#include "MaintenanceTickTest.moc"
