/*
 * Checks how AgendaText picks appointments, cleans their titles and words their times, against a
 * fixed now in Berlin that is handed to each call needing one. The selection tests place items by
 * seconds from that now, while the wording tests use written local times, since there the weekday
 * and clock are what count. The last test brings title and time together in the finished text.
 */
#include "Tavrin/Display/AgendaText.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const LocalCalendar textZone = test::calendarIn("Europe/Berlin");
const QLocale textEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale textGerman(QLocale::German, QLocale::Germany);

QDateTime textLocal(const char* text)
{
    return test::localAt(textZone, text);
}

// Must stay below textZone: globals of one file are initialised in order of declaration, and
// textLocal reads that zone.
const QDateTime textNow = textLocal("2026-03-10 09:00"); // a Tuesday

AgendaItem textItem(qint64 secondsFromNow, const QString& title)
{
    return {textNow.addSecs(secondsFromNow), title};
}

QStringList textTitles(const std::vector<AgendaItem>& items)
{
    QStringList out;
    for (const AgendaItem& i : items)
        out << i.title;
    return out;
}

} // namespace

// Which appointments the display shows and how their lines read.
class AgendaTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theWindowIsAfterNowAndAtMostTwelveHours()
    {
        // The window excludes now itself and includes its far end: 43200 s is 12 hours, so 21:00
        // is in and one second later is out. What has already begun is dropped too. The later item
        // is given first, so the result also shows the sorting.
        const std::vector<AgendaItem> shown = AgendaText::select(
            {textItem(0, u"at now"_qs), textItem(43200, u"twelve hours"_qs), textItem(43201, u"a second more"_qs),
             textItem(-600, u"under way"_qs), textItem(1, u"a second after"_qs)},
            textNow);
        QCOMPARE(textTitles(shown), (QStringList{u"a second after"_qs, u"twelve hours"_qs}));
    }

    void theThreeEarliestKeepTheirOrderOnATie()
    {
        // Both items at 1000 s must come out in the order given, a1 before a2, so a sort that
        // reorders equals would fail here. With c the three places are full, and d and e fall
        // away.
        const std::vector<AgendaItem> shown = AgendaText::select({textItem(5000, u"e"_qs), textItem(3000, u"c"_qs),
                                                                  textItem(1000, u"a1"_qs), textItem(4000, u"d"_qs),
                                                                  textItem(1000, u"a2"_qs)},
                                                                 textNow);
        QCOMPARE(textTitles(shown), (QStringList{u"a1"_qs, u"a2"_qs, u"c"_qs}));
    }

    void titlesAreOneLineOfAtMost48Characters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("clean");
        QTest::newRow("two line breaks") << u"Plan\n\nReview"_qs << u"Plan Review"_qs;
        QTest::newRow("CR LF and separators") << u"A\r\nB\u2028C\u0085D"_qs << u"A B C D"_qs;
        QTest::newRow("60 characters") << QString(60, u'x') << QString(48, u'x');
        // A flag is one character of two code points each made of two UTF-16 units.
        QTest::newRow("cut by characters") << QString(47, u'y') + u"🇩🇪🇩🇪"_qs << QString(47, u'y') + u"🇩🇪"_qs;
    }
    void titlesAreOneLineOfAtMost48Characters()
    {
        QFETCH(QString, title);
        QFETCH(QString, clean);
        // In the flag row 47 letters and two flags make 49 characters, and one flag goes. The 48
        // kept take 51 UTF-16 units, so cutting at 48 units would split a surrogate pair.
        QCOMPARE(AgendaText::cleanTitle(title), clean);
    }

    void theTimeCarriesTheEnglishWeekdayOnAnotherDay_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("label");
        QTest::newRow("later today") << textLocal("2026-03-10 14:30") << textEnglish << u"2:30 PM"_qs;
        QTest::newRow("tomorrow") << textLocal("2026-03-11 08:05") << textEnglish << u"Wed 8:05 AM"_qs;
        // The locale decides only the clock format; the weekday stays "Wed" under a German locale.
        QTest::newRow("German time, English day") << textLocal("2026-03-11 08:05") << textGerman << u"Wed 08:05"_qs;
    }
    void theTimeCarriesTheEnglishWeekdayOnAnotherDay()
    {
        QFETCH(QDateTime, start);
        QFETCH(QLocale, locale);
        QFETCH(QString, label);
        QCOMPARE(AgendaText::when(start, textNow, textZone, locale), label);
    }

    void justAfterMidnightIsAnotherDay()
    {
        // Only 40 minutes apart, yet the weekday appears, because dates are compared and not
        // elapsed time. The dates must be Berlin's: in UTC these are 22:30 and 23:10 of the same
        // day.
        const QDateTime late = textLocal("2026-03-10 23:30");
        QCOMPARE(AgendaText::when(textLocal("2026-03-11 00:10"), late, textZone, textGerman), u"Wed 00:10"_qs);
    }

    void theLinesOrTheCount()
    {
        const std::vector<AgendaItem> three = {{textLocal("2026-03-10 09:30"), u"Standup"_qs},
                                               {textLocal("2026-03-10 11:00"), u"Review\nnotes"_qs},
                                               {textLocal("2026-03-10 15:45"), u"Call"_qs}};
        QCOMPARE(AgendaText::line(three, false, textNow, textZone, textGerman),
                 u"09:30  Standup\n11:00  Review notes\n15:45  Call"_qs);
        // With the flag true the text gives a count and the first item's time, without titles; one
        // item takes the singular.
        QCOMPARE(AgendaText::line({three[1]}, true, textNow, textZone, textGerman), u"1 appointment · next 11:00"_qs);
        const std::vector<AgendaItem> tomorrow = {{textLocal("2026-03-11 08:00"), u"A"_qs},
                                                  {textLocal("2026-03-11 09:00"), u"B"_qs}};
        // The first item is 23 hours away and still counted, so line does not apply the
        // twelve-hour window; that is left to select.
        QCOMPARE(AgendaText::line(tomorrow, true, textNow, textZone, textGerman),
                 u"2 appointments · next Wed 08:00"_qs);
        QCOMPARE(AgendaText::line({}, false, textNow, textZone, textGerman), u"Nothing in the next 12 hours"_qs);
    }
};

TAVRIN_TEST(AgendaTextTest)
#include "AgendaTextTest.moc"
