#include "Tavrin/Store/MinuteTick.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// A step that notes "<name><pass>" when it starts.
MinuteTick::Step noting(std::shared_ptr<QStringList> ran, QString name, std::shared_ptr<int> pass)
{
    return [ran, name, pass]() -> QCoro::Task<> {
        ran->append(name + QString::number(*pass));
        co_return;
    };
}

} // namespace

class MinuteTickTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Passes count from 0: the limits run on every pass, the sessions on even ones, the token use
    // on passes 0 and 5, each in the order added; the first pass runs at once.
    void eachStepRunsOnItsPasses()
    {
        MinuteTick tick(10ms);
        auto ran = std::make_shared<QStringList>();
        auto pass = std::make_shared<int>(0);
        tick.addStep(u"limits"_qs, noting(ran, u"L"_qs, pass));
        tick.addStep(u"tokens"_qs, noting(ran, u"T"_qs, pass), 5, false);
        tick.addStep(u"sessions"_qs, noting(ran, u"S"_qs, pass), 2);
        QSignalSpy passes(&tick, &MinuteTick::passEnded);
        connect(&tick, &MinuteTick::passEnded, this, [pass](int ended) { *pass = ended + 1; });
        tick.start();
        QCOMPARE(passes.size(), 1); // the first pass ran at once: every step returned at once
        // Passes 0 to 6 make the thirteen entries below: wait until the seventh pass has ended.
        QTRY_VERIFY_WITH_TIMEOUT(passes.size() >= 7, 5000);
        QCOMPARE(ran->mid(0, 13),
                 (QStringList{u"L0"_qs, u"T0"_qs, u"S0"_qs, u"L1"_qs, u"L2"_qs, u"S2"_qs, u"L3"_qs, u"L4"_qs, u"S4"_qs,
                              u"L5"_qs, u"T5"_qs, u"L6"_qs, u"S6"_qs}));
        QCOMPARE(tick.stepNames(), (QStringList{u"limits"_qs, u"tokens"_qs, u"sessions"_qs}));
    }

    // A step that is not awaited runs beside the passes, and is not started again while its
    // last run is under way; an awaited one holds the pass, and the next wait counts from its end.
    void slowStepsHoldOnlyWhatAwaitsThem()
    {
        MinuteTick tick(10ms);
        int slowStarts = 0;
        bool releaseSlow = false;
        tick.addStep(
            u"slow"_qs,
            [&]() -> QCoro::Task<> {
                ++slowStarts;
                while (!releaseSlow)
                    co_await QCoro::sleepFor(5ms);
            },
            1, false);
        int held = 0;
        tick.addStep(u"held"_qs, [&held]() -> QCoro::Task<> {
            ++held;
            co_await QCoro::sleepFor(30ms);
        });
        QSignalSpy passes(&tick, &MinuteTick::passEnded);
        tick.start();
        QCOMPARE(passes.size(), 0); // the awaited step holds the first pass
        QTRY_VERIFY_WITH_TIMEOUT(passes.size() >= 3, 5000);
        QCOMPARE(slowStarts, 1);
        QVERIFY(held >= passes.size());
        releaseSlow = true;
        const int before = passes.size();
        QTRY_VERIFY_WITH_TIMEOUT(passes.size() >= before + 3, 5000);
        QVERIFY(slowStarts >= 2);
    }

    // A failing step is logged and the tick goes on; starting twice runs one tick.
    void failuresAndSecondStartsLeaveOneTick()
    {
        MinuteTick tick(200ms);
        int runs = 0;
        tick.addStep(u"broken"_qs, [&runs]() -> QCoro::Task<> {
            ++runs;
            throw std::runtime_error("gone");
            co_return;
        });
        QSignalSpy passes(&tick, &MinuteTick::passEnded);
        tick.start();
        tick.start();
        QTRY_VERIFY_WITH_TIMEOUT(passes.size() >= 2, 5000);
        QCOMPARE(runs, int(passes.size()));
        QCOMPARE(passes.at(0).at(0).toInt(), 0);
        QCOMPARE(passes.at(1).at(0).toInt(), 1);
    }

    void thePeriodComesFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("unset") << QByteArray() << qint64(60000);
        QTest::newRow("set") << QByteArray("1500") << qint64(1500);
        QTest::newRow("zero") << QByteArray("0") << qint64(60000);
        QTest::newRow("not a number") << QByteArray("soon") << qint64(60000);
    }
    void thePeriodComesFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, ms);
        if (value.isNull())
            qunsetenv("WIBBELT_MINUTE_TICK_MS");
        else
            qputenv("WIBBELT_MINUTE_TICK_MS", value);
        QCOMPARE(MinuteTick::configuredPeriod().count(), ms);
        qunsetenv("WIBBELT_MINUTE_TICK_MS");
    }
};

TAVRIN_TEST(MinuteTickTest)
#include "MinuteTickTest.moc"
