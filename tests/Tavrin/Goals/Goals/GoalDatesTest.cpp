#include "Tavrin/Goals/GoalDates.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

QString dayText(const LocalCalendar& calendar, const QDateTime& moment)
{
    const QDateTime local = moment.toTimeZone(calendar.zone);
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QStringList presetTexts(const LocalCalendar& calendar, const QDateTime& now)
{
    QStringList texts;
    for (const GoalDates::Preset& preset : GoalDates::presets(now, calendar))
        texts << preset.label + QLatin1Char('=') + dayText(calendar, preset.date).left(10)
                + (dayText(calendar, preset.date).endsWith(QStringLiteral("00:00")) ? QString() : QStringLiteral("!"));
    return texts;
}

} // namespace

class GoalDatesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void presetsCountFromTodaysStart_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("presets");
        for (const char* zone : {"Europe/Berlin", "America/Los_Angeles", "Pacific/Auckland"}) {
            const QByteArray z(zone);
            QTest::addRow("%s 15 May", zone)
                << z << QStringLiteral("2026-05-15 18:40")
                << QStringList{QStringLiteral("1 Week=2026-05-22"), QStringLiteral("2 Weeks=2026-05-29"),
                               QStringLiteral("1 Month=2026-06-15"), QStringLiteral("End of Month=2026-05-31"),
                               QStringLiteral("End of Quarter=2026-06-30")};
            QTest::addRow("%s 31 January", zone)
                << z << QStringLiteral("2026-01-31 08:00")
                << QStringList{QStringLiteral("1 Week=2026-02-07"), QStringLiteral("2 Weeks=2026-02-14"),
                               QStringLiteral("1 Month=2026-02-28"), QStringLiteral("End of Month=2026-02-28"),
                               QStringLiteral("End of Quarter=2026-03-31")};
            QTest::addRow("%s 30 June", zone)
                << z << QStringLiteral("2026-06-30 23:59")
                << QStringList{QStringLiteral("1 Week=2026-07-07"), QStringLiteral("2 Weeks=2026-07-14"),
                               QStringLiteral("1 Month=2026-07-30"), QStringLiteral("End of Month=2026-07-31"),
                               QStringLiteral("End of Quarter=2026-09-30")};
            QTest::addRow("%s 31 December", zone)
                << z << QStringLiteral("2026-12-31 00:00")
                << QStringList{QStringLiteral("1 Week=2027-01-07"), QStringLiteral("2 Weeks=2027-01-14"),
                               QStringLiteral("1 Month=2027-01-31"), QStringLiteral("End of Month=2027-01-31"),
                               QStringLiteral("End of Quarter=2027-03-31")};
            QTest::addRow("%s across the spring clock change", zone)
                << z << QStringLiteral("2026-03-25 12:00")
                << QStringList{QStringLiteral("1 Week=2026-04-01"), QStringLiteral("2 Weeks=2026-04-08"),
                               QStringLiteral("1 Month=2026-04-25"), QStringLiteral("End of Month=2026-03-31"),
                               QStringLiteral("End of Quarter=2026-03-31")};
        }
    }

    void presetsCountFromTodaysStart()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, now);
        QFETCH(QStringList, presets);
        const LocalCalendar calendar = test::calendarIn(zone.constData());
        QCOMPARE(presetTexts(calendar, test::localAt(calendar, now.toLatin1().constData()).toUTC()), presets);
    }

    void distanceText_data()
    {
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("text");
        QTest::newRow("last week") << QStringLiteral("2026-12-01 00:00") << QStringLiteral("today");
        QTest::newRow("today") << QStringLiteral("2026-12-09 00:00") << QStringLiteral("today");
        QTest::newRow("tomorrow") << QStringLiteral("2026-12-10 00:00") << QStringLiteral("tomorrow");
        QTest::newRow("day after") << QStringLiteral("2026-12-11 00:00") << QStringLiteral("in 2 days");
        QTest::newRow("next year") << QStringLiteral("2027-01-01 00:00") << QStringLiteral("in 23 days");
    }

    void distanceText()
    {
        QFETCH(QString, due);
        QFETCH(QString, text);
        const LocalCalendar calendar = test::calendarIn("Pacific/Auckland");
        const QDateTime now = test::localAt(calendar, "2026-12-09 23:00");
        QCOMPARE(GoalDates::distance(test::localAt(calendar, due.toLatin1().constData()), now, calendar), text);
    }

    void weekdayLettersFollowTheFirstWeekday_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<QString>("letters");
        QTest::newRow("Sunday") << 7 << QStringLiteral("Su Mo Tu We Th Fr Sa");
        QTest::newRow("Monday") << 1 << QStringLiteral("Mo Tu We Th Fr Sa Su");
        QTest::newRow("Saturday") << 6 << QStringLiteral("Sa Su Mo Tu We Th Fr");
    }

    void weekdayLettersFollowTheFirstWeekday()
    {
        QFETCH(int, first);
        QFETCH(QString, letters);
        const LocalCalendar calendar = test::calendarIn("UTC", static_cast<Qt::DayOfWeek>(first));
        QCOMPARE(GoalDates::weekdayLetters(calendar).join(QLatin1Char(' ')), letters);
    }

    void monthGridLeadsWithBlanksOnly_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("cells");
        // February 2026 begins on a Sunday, March 2026 on a Sunday, June 2026 on a Monday.
        QTest::newRow("Feb, Sunday weeks") << QStringLiteral("2026-02-14 10:00") << 7 << 0 << 28;
        QTest::newRow("Feb, Monday weeks") << QStringLiteral("2026-02-14 10:00") << 1 << 6 << 34;
        QTest::newRow("Mar, Monday weeks") << QStringLiteral("2026-03-31 23:00") << 1 << 6 << 37;
        QTest::newRow("Jun, Monday weeks") << QStringLiteral("2026-06-01 00:00") << 1 << 0 << 30;
        QTest::newRow("Jun, Sunday weeks") << QStringLiteral("2026-06-01 00:00") << 7 << 1 << 31;
    }

    void monthGridLeadsWithBlanksOnly()
    {
        QFETCH(QString, month);
        QFETCH(int, first);
        QFETCH(int, blanks);
        QFETCH(int, cells);
        const LocalCalendar calendar = test::calendarIn("Europe/Berlin", static_cast<Qt::DayOfWeek>(first));
        const auto grid = GoalDates::monthGrid(test::localAt(calendar, month.toLatin1().constData()), calendar);
        QCOMPARE(int(grid.size()), cells);
        for (int i = 0; i < cells; ++i) {
            QCOMPARE(grid[std::size_t(i)].has_value(), i >= blanks);
            if (i >= blanks) {
                QCOMPARE(calendar.dayOf(*grid[std::size_t(i)]).day(), i - blanks + 1);
                QCOMPARE(*grid[std::size_t(i)], calendar.startOfDay(*grid[std::size_t(i)]));
            }
        }
        // The first day sits in its weekday's column.
        const QDate firstDay = calendar.dayOf(*grid[std::size_t(blanks)]);
        QCOMPARE((firstDay.dayOfWeek() - first + 7) % 7, blanks % 7);
    }

    void englishDayFormats()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const LocalCalendar calendar = test::calendarIn("America/Los_Angeles");
        // 5 January 2026 at 23:00 in Los Angeles is already the 6th in UTC.
        const QDateTime day = test::localAt(calendar, "2026-01-05 23:00").toUTC();
        QCOMPARE(GoalDates::goalDay(day, calendar), QStringLiteral("Mon, Jan 5"));
        QCOMPARE(GoalDates::longDay(day, calendar), QStringLiteral("Monday, January 5, 2026"));
        QCOMPARE(GoalDates::mediumDay(day, calendar), QStringLiteral("Jan 5, 2026"));
        QCOMPARE(GoalDates::monthTitle(day, calendar), QStringLiteral("January 2026"));
        QLocale::setDefault(QLocale::c());
    }
};

TAVRIN_TEST(GoalDatesTest)
#include "GoalDatesTest.moc"
