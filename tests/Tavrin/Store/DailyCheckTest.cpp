#include "Tavrin/Store/DailyCheck.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// The passes written out, so that a step dropped from (or moved in) the check fails the test.
const QStringList firstPass{u"startMemoryPressureWatch"_qs, u"startLoadWatch"_qs,        u"startZurufCloudSync"_qs,
                            u"refreshDiskMapIfStale"_qs,    u"scheduleDiskCheck"_qs,     u"maybeNudge"_qs,
                            u"notifyDueTodos"_qs,           u"refreshGitHubInventory"_qs};
const QStringList hourlyPass{u"refreshClaudeActivity"_qs, u"refreshGitHubInventory"_qs, u"refreshDiskMapIfStale"_qs,
                             u"scheduleDiskCheck"_qs,     u"runMaintenanceTick"_qs,     u"maybeNudge"_qs,
                             u"notifyDueFinds"_qs,        u"notifyDueTodos"_qs};

// Fills every hook point with a step that notes its name (and waits `slow` for "maybeNudge").
void recordSteps(DailyCheck& check, std::shared_ptr<QStringList> ran, std::chrono::milliseconds slow = 0ms)
{
    QStringList all = firstPass + hourlyPass;
    all.removeDuplicates();
    for (const QString& name : all) {
        check.setStep(name, [ran, name, slow]() -> QCoro::Task<> {
            if (name == QStringLiteral("maybeNudge") && slow > 0ms)
                co_await QCoro::sleepFor(slow);
            ran->append(name);
        });
    }
}

} // namespace

class DailyCheckTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A step the check does not know is a hook that never runs.
    void init() { QTest::failOnWarning(QRegularExpression(u"has no step"_qs)); }

    void theFirstPassStartsTheWatchesAndLaterPassesRefresh()
    {
        DailyCheck check(30ms, 40ms);
        auto ran = std::make_shared<QStringList>();
        recordSteps(check, ran);
        QSignalSpy passes(&check, &DailyCheck::passEnded);
        check.schedule();
        QVERIFY(ran->isEmpty()); // nothing before the first delay
        QTRY_VERIFY_WITH_TIMEOUT(passes.size() >= 2, 5000);
        const QStringList expected = firstPass + hourlyPass;
        QCOMPARE(ran->mid(0, expected.size()), expected);
    }

    void schedulingAgainEndsTheWaitingLoop()
    {
        DailyCheck check(60ms, 10000ms);
        auto ran = std::make_shared<QStringList>();
        recordSteps(check, ran);
        int syncs = 0;
        check.setLoginItemSync([&syncs] { ++syncs; });
        QSignalSpy passes(&check, &DailyCheck::passEnded);
        check.schedule();
        QTest::qWait(20);
        check.schedule();
        QTRY_COMPARE_WITH_TIMEOUT(passes.size(), 1, 5000);
        QTest::qWait(150); // the first loop's wait has ended by now as well
        QCOMPARE(passes.size(), 1);
        QCOMPARE(*ran, firstPass);
        QCOMPARE(syncs, 2);
        // The check goes in the middle of its 10 s wait: under LeakSanitizer (the asan preset)
        // a wait that left a coroutine suspended shows as a leak at the end of the process.
    }

    void theNextPassWaitsFromTheEndOfTheLast()
    {
        // A slow nudge holds up the steps behind it and the next pass's wait.
        DailyCheck check(10ms, 200ms);
        auto ran = std::make_shared<QStringList>();
        recordSteps(check, ran, 300ms);
        QElapsedTimer clock;
        QList<qint64> endedAt;
        connect(&check, &DailyCheck::passEnded, this, [&] { endedAt << clock.elapsed(); });
        clock.start();
        check.schedule();
        QTRY_COMPARE_WITH_TIMEOUT(endedAt.size(), 2, 5000);
        // Timers may fire a few per cent early.
        QVERIFY2(endedAt[0] >= 280, qPrintable(QString::number(endedAt[0])));
        // Second pass: 200 ms wait after the first pass ended, then another 300 ms nudge.
        QVERIFY2(endedAt[1] - endedAt[0] >= 470, qPrintable(QString::number(endedAt[1] - endedAt[0])));
        const qsizetype nudge = ran->indexOf(QStringLiteral("maybeNudge"));
        QCOMPARE(ran->at(nudge + 1), QStringLiteral("notifyDueTodos"));
    }

    void aStepLeftEmptyIsPassedOverAndAFailingStepDoesNotEndTheLoop()
    {
        DailyCheck check(10ms, 100ms);
        auto ran = std::make_shared<QStringList>();
        check.setStep(QStringLiteral("maybeNudge"), []() -> QCoro::Task<> {
            throw std::runtime_error("no answer");
            co_return;
        });
        check.setStep(QStringLiteral("notifyDueFinds"), [ran]() -> QCoro::Task<> {
            ran->append(QStringLiteral("notifyDueFinds"));
            co_return;
        });
        QSignalSpy passes(&check, &DailyCheck::passEnded);
        check.schedule();
        QTRY_VERIFY_WITH_TIMEOUT(passes.size() >= 3, 5000);
        // The first pass has no review reminder; every hourly pass has one.
        QCOMPARE(ran->size(), passes.size() - 1);
        QCOMPARE(ran->count(QStringLiteral("notifyDueFinds")), ran->size());
    }

    void theLoopEndsWithItsOwner()
    {
        auto check = std::make_unique<DailyCheck>(10ms, 20ms);
        auto ran = std::make_shared<QStringList>();
        recordSteps(*check, ran);
        check->schedule();
        QTRY_VERIFY_WITH_TIMEOUT(!ran->isEmpty(), 5000);
        check.reset();
        const qsizetype steps = ran->size();
        QTest::qWait(100);
        QCOMPARE(ran->size(), steps);
    }
};

TAVRIN_TEST(DailyCheckTest)
#include "DailyCheckTest.moc"
