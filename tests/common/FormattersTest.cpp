/*
 * Checks the texts that the formatters functions give for relative dates, reset labels, local
 * times and dates, token counts and byte counts. Qt Test runs a `_data` slot first and then the
 * slot of the same name once per row, and QFETCH finds a value by its column's name. Two settings
 * of the whole process are shared: the TZ variable, pinned before the first test and put back
 * after the last, and the default QLocale, swapped only around single calls. The expected texts
 * hold for that zone alone.
 */
#include "common/Formatters.h"
#include "tests/support/TestRegistry.h"

#include <QTimeZone>
#include <QtTest>

#include <ctime>

using namespace tavrin;

// Every text is read in one fixed zone, one with daylight saving time (Europe/Berlin).
class FormattersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before any other slot, so the dates that the `_data` slots build with
    // Qt::LocalTime are already in the pinned zone.
    void initTestCase()
    {
        // An unset variable gives a null array, which cleanupTestCase() uses to tell whether to
        // remove TZ or write it back.
        m_zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library may keep using the zone it read earlier; tzset() makes it take up the new
        // value.
        tzset();
    }
    void cleanupTestCase()
    {
        if (m_zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_zone);
        tzset();
    }

    // A row carries only the date, so `now` here and in relativeNamed() must stay the same
    // instant: change one and the other has to follow.
    void relativeNamed_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        const QDateTime now(QDate(2025, 3, 12), QTime(15, 0), Qt::LocalTime);
        QTest::newRow("same instant") << now << u"now"_qs;
        QTest::newRow("one second ago") << now.addSecs(-1) << u"1 second ago"_qs;
        QTest::newRow("seconds ago") << now.addSecs(-42) << u"42 seconds ago"_qs;
        // Only whole units count: 61 seconds are one minute, and the second left over is dropped.
        // Likewise the 10,859 seconds of "hours ago" give 3 hours.
        QTest::newRow("in one minute") << now.addSecs(61) << u"in 1 minute"_qs;
        QTest::newRow("hours ago") << now.addSecs(-3 * 3600 - 59) << u"3 hours ago"_qs;
        QTest::newRow("one hour ago") << now.addSecs(-3600) << u"1 hour ago"_qs;
        QTest::newRow("yesterday") << now.addDays(-1) << u"yesterday"_qs;
        QTest::newRow("tomorrow") << now.addDays(1).addSecs(5) << u"tomorrow"_qs;
        QTest::newRow("days ago") << now.addDays(-6) << u"6 days ago"_qs;
        // Weeks are whole sevens of days: 8 / 7 gives 1, which has a wording of its own, and 15 /
        // 7 gives 2, which is written as a number.
        QTest::newRow("last week") << now.addDays(-8) << u"last week"_qs;
        QTest::newRow("in two weeks") << now.addDays(15) << u"in 2 weeks"_qs;
        // From 12 February to 12 March 2025 is 28 days, exactly four weeks, yet a month is
        // expected: months go by the calendar, not by a fixed number of days.
        QTest::newRow("last month") << now.addMonths(-1) << u"last month"_qs;
        QTest::newRow("months ago") << now.addMonths(-5) << u"5 months ago"_qs;
        QTest::newRow("next year") << now.addYears(1) << u"next year"_qs;
        QTest::newRow("years ago") << now.addYears(-3) << u"3 years ago"_qs;
    }
    void relativeNamed()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        const QDateTime now(QDate(2025, 3, 12), QTime(15, 0), Qt::LocalTime);
        QCOMPARE(formatters::relativeNamed(date, now), text);
    }

    // Days count in calendar days, hours in real hours, across the spring change (30 March 2025).
    void relativeNamedAcrossTheClockChange_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDateTime dayAfter(QDate(2025, 3, 31), QTime(12, 0), Qt::LocalTime);
        QTest::newRow("a 23-hour day is yesterday")
            << QDateTime(QDate(2025, 3, 30), QTime(12, 0), Qt::LocalTime) << dayAfter << u"yesterday"_qs;
        // 13:00 on the 29th is 12:00 UTC, and 13:00 on the 30th is 11:00 UTC, so only 23 hours
        // pass. Counting hours alone would give "23 hours ago".
        QTest::newRow("23 real hours before the change")
            << QDateTime(QDate(2025, 3, 29), QTime(13, 0), Qt::LocalTime)
            << QDateTime(QDate(2025, 3, 30), QTime(13, 0), Qt::LocalTime) << u"yesterday"_qs;
        // The clocks read two hours apart, but 1:30 is 00:30 UTC and 3:30 is 01:30 UTC.
        QTest::newRow("one real hour over the skipped hour")
            << QDateTime(QDate(2025, 3, 30), QTime(1, 30), Qt::LocalTime)
            << QDateTime(QDate(2025, 3, 30), QTime(3, 30), Qt::LocalTime) << u"1 hour ago"_qs;
        // The opposite case: 25 real hours lie between the two noons, and it is still one calendar
        // day.
        QTest::newRow("tomorrow over the autumn change")
            << QDateTime(QDate(2025, 10, 26), QTime(12, 0), Qt::LocalTime)
            << QDateTime(QDate(2025, 10, 25), QTime(12, 0), Qt::LocalTime) << u"tomorrow"_qs;
    }
    void relativeNamedAcrossTheClockChange()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(formatters::relativeNamed(date, now), text);
    }

    // An instant is shown in the local zone's time, summer or winter.
    void shortTimeIsTheLocalTime_data()
    {
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QString>("text");
        // Berlin is two hours ahead of UTC in July and one hour ahead in December, so the same
        // 12:00 UTC gives two different texts.
        QTest::newRow("summer") << QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc()) << u"2:00 PM"_qs;
        QTest::newRow("winter") << QDateTime(QDate(2026, 12, 1), QTime(12, 0), QTimeZone::utc()) << u"1:00 PM"_qs;
        QTest::newRow("the local day's first minute")
            << QDateTime(QDate(2026, 12, 1), QTime(23, 1), QTimeZone::utc()) << u"12:01 AM"_qs;
    }
    void shortTimeIsTheLocalTime()
    {
        QFETCH(QDateTime, instant);
        QFETCH(QString, text);
        // A default-constructed QLocale takes the current default, so this has to come before
        // setDefault().
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString shown = formatters::shortTime(instant);
        // Put back before the comparison: a failing QCOMPARE returns from the slot at once and
        // would leave the changed locale to the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(shown, text);
    }

    // One invalid side is enough, whichever it is. QString compares null and empty as equal, so
    // either result passes.
    void relativeNamedOfAnInvalidDateIsEmpty()
    {
        const QDateTime now(QDate(2025, 3, 12), QTime(15, 0), Qt::LocalTime);
        QCOMPARE(formatters::relativeNamed(QDateTime(), now), QString());
        QCOMPARE(formatters::relativeNamed(now, QDateTime()), QString());
    }

    void shortDateIsEnglishWhateverTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString sunday = formatters::shortDate(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime));
        // 00:05 in Berlin is 23:05 UTC on Monday the 14th, so this also shows that the local day
        // is the one named.
        const QString tuesday = formatters::shortDate(QDateTime(QDate(2026, 12, 15), QTime(0, 5), Qt::LocalTime));
        QLocale::setDefault(before);
        QCOMPARE(sunday, u"Sun, Mar 1"_qs);
        QCOMPARE(tuesday, u"Tue, Dec 15"_qs);
    }

    // Three forms are covered: the time alone on the same day, "tomorrow" with the time on the
    // next, and the short weekday with the time after that. Weekday and time follow the default
    // locale, while "tomorrow" stays English.
    void resetLabel_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("text");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        const QLocale german(QLocale::German, QLocale::Germany);
        // Thursday, December 17, 2026 at 10:00.
        const QDateTime now(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime);
        QTest::newRow("later today") << us << now.addSecs(4 * 3600 + 300) << u"2:05 PM"_qs;
        QTest::newRow("just before midnight")
            << us << QDateTime(QDate(2026, 12, 17), QTime(23, 59), Qt::LocalTime) << u"11:59 PM"_qs;
        // Two minutes after the row above, the label changes: the calendar day decides, not the
        // hours left.
        QTest::newRow("tomorrow just after midnight")
            << us << QDateTime(QDate(2026, 12, 18), QTime(0, 1), Qt::LocalTime) << u"tomorrow 12:01 AM"_qs;
        QTest::newRow("in three days") << us << now.addDays(3) << u"Sun 10:00 AM"_qs;
        QTest::newRow("German weekday and time") << german << now.addDays(3) << u"So. 10:00"_qs;
        QTest::newRow("German tomorrow") << german << now.addDays(1) << u"tomorrow 10:00"_qs;
        // The reset falls at 14:05:30. The odd 30 seconds would show if the label used a time
        // format that has seconds.
        QTest::newRow("C locale, without seconds") << QLocale::c() << now.addSecs(4 * 3600 + 330) << u"14:05"_qs;
    }
    // The day of a reset is the local day: 23:30 UTC on 17 December is already the 18th in Berlin.
    void resetLabelCountsLocalDays()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // `now` is 11:00 on the 17th in Berlin and the reset 00:30 on the 18th. Compared in UTC,
        // both would fall on the 17th and "tomorrow" would be missing.
        const QString label = formatters::resetLabel(QDateTime(QDate(2026, 12, 17), QTime(23, 30), QTimeZone::utc()),
                                                     QDateTime(QDate(2026, 12, 17), QTime(10, 0), QTimeZone::utc()));
        QLocale::setDefault(before);
        QCOMPARE(label, u"tomorrow 12:30 AM"_qs);
    }

    void resetLabel()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, date);
        QFETCH(QString, text);
        const QLocale before;
        QLocale::setDefault(locale);
        const QString label = formatters::resetLabel(date, QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::LocalTime));
        QLocale::setDefault(before);
        QCOMPARE(label, text);
    }

    void tokenCount_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative stays plain") << qint64(-1500) << u"-1500"_qs;
        QTest::newRow("zero") << qint64(0) << u"0"_qs;
        QTest::newRow("below a thousand") << qint64(999) << u"999"_qs;
        QTest::newRow("one thousand") << qint64(1000) << u"1k"_qs;
        QTest::newRow("thousands are cut, not rounded") << qint64(1999) << u"1k"_qs;
        // Rounding would turn this into 1000k; cutting keeps the thousands at three digits right
        // up to the first million.
        QTest::newRow("largest in thousands") << qint64(999999) << u"999k"_qs;
        QTest::newRow("one million") << qint64(1000000) << u"1.0M"_qs;
        QTest::newRow("millions with one digit") << qint64(12340000) << u"12.3M"_qs;
        // Millions are rounded, unlike thousands: 1,234.56789 becomes 1,234.6, where cutting would
        // give 1,234.5.
        QTest::newRow("thousands separator before M") << qint64(1234567890) << u"1,234.6M"_qs;
    }
    void tokenCount()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        // The user's own locale writes other marks; the count does not follow it.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString shown = formatters::tokenCount(count);
        QLocale::setDefault(before);
        QCOMPARE(shown, text);
    }

    // Units step by 1000, not 1024. The digits allowed after the point grow with the unit: none
    // for KB, one for MB, two for GB.
    void byteCount_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << u"Zero KB"_qs;
        QTest::newRow("one byte") << qint64(1) << u"1 byte"_qs;
        QTest::newRow("bytes") << qint64(999) << u"999 bytes"_qs;
        QTest::newRow("kilobytes without fraction") << qint64(1500) << u"2 KB"_qs;
        // The unit is settled after rounding: 999.999 KB would round to 1000 KB, so the text moves
        // on to 1 MB.
        QTest::newRow("rounds up into megabytes") << qint64(999999) << u"1 MB"_qs;
        QTest::newRow("megabytes with one digit") << qint64(1234567) << u"1.2 MB"_qs;
        QTest::newRow("trailing zero dropped") << qint64(2000000) << u"2 MB"_qs;
        QTest::newRow("gigabytes with two digits") << qint64(12345678901) << u"12.35 GB"_qs;
        QTest::newRow("terabytes") << qint64(1500000000000) << u"1.5 TB"_qs;
        // This row and the next sit on either side of the step: 999.94 rounds to 999.9 and stays
        // in MB, while 999.95 rounds to 1000.0 and becomes 1 GB.
        QTest::newRow("largest megabytes") << qint64(999940000) << u"999.9 MB"_qs;
        QTest::newRow("rounds up into gigabytes") << qint64(999950000) << u"1 GB"_qs;
        // The unit goes by the size without its sign, whereas tokenCount() leaves negative numbers
        // without a unit.
        QTest::newRow("negative") << qint64(-2500000) << u"-2.5 MB"_qs;
    }
    void byteCount()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString shown = formatters::byteCount(bytes);
        QLocale::setDefault(before);
        QCOMPARE(shown, text);
    }

private:
    // TZ as it was before this class ran; null if it was not set.
    QByteArray m_zone;
};

TAVRIN_TEST(FormattersTest)

#include "FormattersTest.moc"
