#include "Tavrin/Store/DailyCheck.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroSignal>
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

// What a held step waits for.
class DailyCheckGate final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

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
        QElapsedTimer sinceAgain;
        qint64 firstEnd = -1;
        connect(&check, &DailyCheck::passEnded, this, [&] {
            if (firstEnd < 0)
                firstEnd = sinceAgain.elapsed();
        });
        check.schedule();
        QTest::qWait(20); // the second schedule comes while the first loop's wait runs
        check.schedule();
        sinceAgain.start();
        // A wait of the first loop left running would end 20 ms before the new loop's and run
        // its pass first; the first pass to end must be the new loop's, a whole delay after it
        // began (timers may fire a few per cent early).
        QTRY_VERIFY_WITH_TIMEOUT(firstEnd >= 0, 5000);
        QVERIFY2(firstEnd >= 55, qPrintable(QString::number(firstEnd)));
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
        // The first step is held until the test opens the gate, so that the check goes while its
        // pass waits; the pass's frame holds `alive` until it ends.
        auto check = std::make_unique<DailyCheck>(10ms, 20ms);
        auto ran = std::make_shared<QStringList>();
        recordSteps(*check, ran);
        DailyCheckGate gate;
        auto alive = std::make_shared<int>(0);
        check->setStep(firstPass.first(), [&gate, alive, ran]() -> QCoro::Task<> {
            ran->append(u"held"_qs);
            co_await qCoro(&gate, &DailyCheckGate::opened);
        });
        check->schedule();
        QTRY_COMPARE_WITH_TIMEOUT(*ran, QStringList{u"held"_qs}, 5000);
        QVERIFY(alive.use_count() > 1);
        check.reset();
        Q_EMIT gate.opened();
        // The pass ends at its next look at the check instead of running the steps behind it.
        QTRY_COMPARE_WITH_TIMEOUT(alive.use_count(), 1L, 5000);
        QCOMPARE(*ran, QStringList{u"held"_qs});
    }
};

TAVRIN_TEST(DailyCheckTest)
#include "DailyCheckTest.moc"
