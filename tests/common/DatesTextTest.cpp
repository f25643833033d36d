/*
 * Checks how dates are read and written, how text is cut at whole characters, and how counts and
 * ages are worded. Qt Test runs each slot once for each row that the slot of the same name ending
 * in `_data` adds, and the slot fetches its values by column name. The date rows go through
 * parsing and then formatting, so a failure there can come from either half. No state passes from
 * one slot to another.
 */
#include "common/Dates.h"
#include "common/Formatters.h"
#include "common/Text.h"
#include "tests/support/TestRegistry.h"

#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

class DatesTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iso8601Parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: no date
        QTest::newRow("whole seconds") << "2025-03-01T14:05:09Z"
                                       << "2025-03-01T14:05:09Z";
        // The fraction is dropped, not rounded: 09.750 stays at second 09.
        QTest::newRow("fraction") << "2025-03-01T14:05:09.750Z"
                                  << "2025-03-01T14:05:09Z";
        QTest::newRow("offset") << "2025-03-01T16:05:09+02:00"
                                << "2025-03-01T14:05:09Z";
        // Half past midnight at one hour ahead of UTC is 23:30 UTC the day before, so day, month
        // and year all change.
        QTest::newRow("offset across midnight and the year") << "2026-01-01T00:30:00+01:00"
                                                             << "2025-12-31T23:30:00Z";
        // The year must come back with its leading zeros, as four digits.
        QTest::newRow("early year, padded") << "0042-01-02T03:04:05Z"
                                            << "0042-01-02T03:04:05Z";
        QTest::newRow("no zone") << "2025-03-01T14:05:09"
                                 << "";
        QTest::newRow("bad month") << "2025-13-01T14:05:09Z"
                                   << "";
        QTest::newRow("no 30 February") << "2025-02-30T14:05:09Z"
                                        << "";
        // Qt's own ISO parsing takes 24:00:00 as the next day's midnight; here it is no date.
        QTest::newRow("hour 24") << "2025-03-01T24:00:00Z"
                                 << "";
        QTest::newRow("a letter for a digit") << "2025-03-0xT14:05:09Z"
                                              << "";
        // The sign keeps the year four characters wide, and a plain number conversion would accept
        // "+025" as 25, so checking the length alone would not refuse it.
        QTest::newRow("a sign in the year") << "+025-03-01T14:05:09Z"
                                            << "";
        QTest::newRow("lower-case zone") << "2025-03-01T14:05:09z"
                                         << "";
        QTest::newRow("garbage") << "yesterday"
                                 << "";
    }
    void iso8601Parsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto date = dates::parseIso8601(text);
        // Compared first, so a row with an empty `expected` passes only when parsing gave nothing.
        QCOMPARE(date.has_value(), !expected.isEmpty());
        if (date)
            QCOMPARE(dates::toIso8601(*date), expected);
    }

    void referenceSecondsRoundTrip()
    {
        // A fuzzy comparison of doubles against zero passes only for zero itself.
        QCOMPARE(dates::toReferenceSeconds(dates::referenceDate()), 0.0);
        // The half second shows that milliseconds survive the trip; a double holds .5 exactly.
        const QDateTime date(QDate(2025, 3, 1), QTime(14, 5, 9, 500), QTimeZone::utc());
        QCOMPARE(dates::fromReferenceSeconds(dates::toReferenceSeconds(date)), date);
        // 86400 seconds are one day, which fixes the reference date at 2001-01-01T00:00:00Z.
        QCOMPARE(dates::toIso8601(dates::fromReferenceSeconds(86400)), QString("2001-01-02T00:00:00Z"));
    }

    void graphemes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("prefixLength");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("ascii") << "hello" << 5 << 3 << "hel";
        // The thumb and its skin tone are two code points and four UTF-16 units, yet count as one
        // character; with "a" and "b" that makes 3.
        QTest::newRow("emoji with modifier")
            << QString::fromUtf8("👍🏽ab") << 3 << 1 << QString::fromUtf8("👍🏽");
        // The accent is a code point of its own that joins the "e" before it, so a prefix of 1
        // holds two UTF-16 units.
        QTest::newRow("combining accent") << QString::fromUtf8("e\u0301x") << 2 << 1 << QString::fromUtf8("e\u0301");
        QTest::newRow("prefix longer than text") << "ab" << 2 << 10 << "ab";
        QTest::newRow("empty") << "" << 0 << 3 << "";
    }
    void graphemes()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(int, prefixLength);
        QFETCH(QString, prefix);
        QCOMPARE(text::graphemeCount(text), count);
        QCOMPARE(text::graphemePrefix(text, prefixLength), prefix);
        // Cut to the prefix's length, a text keeps its end only when nothing was left off.
        QCOMPARE(text::cut(text, prefixLength), prefixLength >= count ? text : prefix + QString::fromUtf8("…"));
    }

    // Limits in bytes (file names) cut at whole characters too.
    void graphemesInBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("fits") << "hello" << 5 << "hello";
        QTest::newRow("ascii cut") << "hello" << 3 << "hel";
        // Thumb and skin tone take 4 bytes each in UTF-8. Two such pairs need 16, so a limit of 15
        // leaves one pair of 8 bytes.
        QTest::newRow("emoji with modifier, 8 bytes")
            << QString::fromUtf8("👍🏽👍🏽") << 15 << QString::fromUtf8("👍🏽");
        // Seven bytes would hold the bare thumb, but that would split the character, so nothing is
        // kept.
        QTest::newRow("not even one") << QString::fromUtf8("👍🏽") << 7 << "";
        // "a" and "e" take one byte each and the accent two. At 3 bytes the accented letter no
        // longer fits and goes as a whole, rather than staying as a plain "e".
        QTest::newRow("accent kept with its letter") << QString::fromUtf8("ae\u0301") << 3 << "a";
        QTest::newRow("nothing allowed") << "ab" << 0 << "";
    }
    void graphemesInBytes()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(QString, prefix);
        QCOMPARE(text::graphemePrefixInBytes(text, bytes), prefix);
    }

    void countsWithTheirNouns_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // The rows call the functions under test while the table is built, so the slot below only
        // compares two strings. Zero takes the plural.
        QTest::newRow("none") << text::counted(0, u"project"_qs, u"projects"_qs) << "0 projects";
        QTest::newRow("one") << text::counted(1, u"project"_qs, u"projects"_qs) << "1 project";
        QTest::newRow("two") << text::counted(2, u"Open PR"_qs, u"Open PRs"_qs) << "2 Open PRs";
        // A negative age, a day still ahead, reads as today.
        QTest::newRow("a day to come") << formatters::daysAgo(-2) << "today";
        QTest::newRow("today") << formatters::daysAgo(0) << "today";
        QTest::newRow("yesterday") << formatters::daysAgo(1) << "yesterday";
        QTest::newRow("two days") << formatters::daysAgo(2) << "2 days ago";
    }
    void countsWithTheirNouns()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QCOMPARE(shown, expected);
    }
};

TAVRIN_TEST(DatesTextTest)
#include "DatesTextTest.moc"
