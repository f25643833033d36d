#include "Tavrin/Store/DayWatch.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

const LocalCalendar berlin = test::calendarIn("Europe/Berlin");

QDateTime inBerlin(const char* local)
{
    return test::localAt(berlin, local);
}

} // namespace

// The moments the clocks read are declared before the store fixture, which may still run work
// on its way out.
class DayWatchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The next day starts at the next local midnight, also across the clock changes.
    void theNextDayStartsAtLocalMidnight_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<qint64>("minutes");
        const QString europe = QStringLiteral("Europe/Berlin");
        QTest::newRow("afternoon") << inBerlin("2026-12-09 15:30") << europe << qint64(8 * 60 + 30);
        QTest::newRow("a minute before midnight") << inBerlin("2026-12-09 23:59") << europe << qint64(1);
        QTest::newRow("at midnight") << inBerlin("2026-12-10 00:00") << europe << qint64(24 * 60);
        QTest::newRow("eve of the spring change") << inBerlin("2026-03-28 23:00") << europe << qint64(60);
        QTest::newRow("the 23-hour day") << inBerlin("2026-03-29 00:00") << europe << qint64(23 * 60);
        QTest::newRow("after the skipped hour") << inBerlin("2026-03-29 03:30") << europe << qint64(20 * 60 + 30);
        QTest::newRow("the 25-hour day") << inBerlin("2026-10-25 00:00") << europe << qint64(25 * 60);
        // 02:30 for the second time, in winter time.
        QTest::newRow("in the repeated hour")
            << QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC) << europe << qint64(21 * 60 + 30);
        // There the day of the spring change began at 01:00, midnight did not exist.
        QTest::newRow("a day without midnight") << QDateTime(QDate(2018, 11, 3), QTime(15, 0), Qt::UTC)
                                                << QStringLiteral("America/Sao_Paulo") << qint64(12 * 60);
    }

    void theNextDayStartsAtLocalMidnight()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, zone);
        QFETCH(qint64, minutes);
        const LocalCalendar calendar = test::calendarIn(zone.toLatin1().constData());
        QCOMPARE(DayWatch::untilNextDay(now, calendar), std::chrono::milliseconds(std::chrono::minutes(minutes)));
    }

    // A look says the day changed only when the clock's day or the zone differs from the last.
    void aLookSaysWhenTheDayChanged_data()
    {
        QTest::addColumn<QDateTime>("then");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QDate>("day");
        const QString europe = QStringLiteral("Europe/Berlin");
        QTest::newRow("later the same day") << inBerlin("2026-12-09 23:59") << europe << false << QDate(2026, 12, 9);
        QTest::newRow("past midnight") << inBerlin("2026-12-10 00:00") << europe << true << QDate(2026, 12, 10);
        QTest::newRow("the clock set back a day")
            << inBerlin("2026-12-08 15:30") << europe << true << QDate(2026, 12, 8);
        QTest::newRow("the clock jumps three days")
            << inBerlin("2026-12-12 08:00") << europe << true << QDate(2026, 12, 12);
        // 15:30 in Berlin is already the next day in Tokyo.
        QTest::newRow("another zone, another day")
            << inBerlin("2026-12-09 16:30") << QStringLiteral("Asia/Tokyo") << true << QDate(2026, 12, 10);
        QTest::newRow("another zone, the same day")
            << inBerlin("2026-12-09 16:30") << QStringLiteral("Europe/Paris") << true << QDate(2026, 12, 9);
    }

    void aLookSaysWhenTheDayChanged()
    {
        QFETCH(QDateTime, then);
        QFETCH(QString, zone);
        QFETCH(bool, changed);
        QFETCH(QDate, day);
        QDateTime now = inBerlin("2026-12-09 15:30");
        LocalCalendar calendar = berlin;
        test::StoreFixture fixture;
        DayWatch& watch = fixture.store().attach<DayWatch>();
        fixture.store().setClock([&now] { return now; });
        fixture.store().clock().setCalendar([&calendar] { return calendar; });
        QCOMPARE(watch.day(), QDate(2026, 12, 9));
        QSignalSpy spy(&watch, &DayWatch::dayChanged);
        now = then;
        calendar = test::calendarIn(zone.toLatin1().constData());
        watch.check();
        QCOMPARE(spy.count(), changed ? 1 : 0);
        QCOMPARE(watch.day(), day);
        watch.check(); // nothing moved since
        QCOMPARE(spy.count(), changed ? 1 : 0);
    }

    // The timer waits until midnight, but never more than a minute, so that a changed clock or
    // zone and a suspend are seen soon.
    void theTimerWaitsForMidnightAtMostAMinute()
    {
        QDateTime now = inBerlin("2026-12-09 15:30");
        test::StoreFixture fixture;
        DayWatch& watch = fixture.store().attach<DayWatch>();
        fixture.store().clock().setCalendar([] { return berlin; });
        fixture.store().setClock([&now] { return now; });
        QCOMPARE(watch.wait(), DayWatch::longestWait);
        now = inBerlin("2026-12-09 23:59").addSecs(30);
        watch.check();
        QCOMPARE(watch.wait(), 30s);
    }

    // Left running, the watch turns the day over by itself.
    void theTimerTurnsTheDayOver()
    {
        const QDateTime start = inBerlin("2026-12-10 00:00").addMSecs(-200);
        test::StoreFixture fixture;
        DayWatch& watch = fixture.store().attach<DayWatch>();
        fixture.store().clock().setCalendar([] { return berlin; });
        // The clock runs from the moment it is set: a store built slowly on a busy machine must not
        // have carried it past midnight before the watch first reads it.
        QElapsedTimer running;
        running.start();
        fixture.store().setClock([&running, start] { return start.addMSecs(running.elapsed()); });
        QSignalSpy spy(&watch, &DayWatch::dayChanged);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 5000);
        QCOMPARE(watch.day(), QDate(2026, 12, 10));
    }
};

TAVRIN_TEST(DayWatchTest)
#include "DayWatchTest.moc"
