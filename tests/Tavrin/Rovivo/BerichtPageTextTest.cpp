/*
 * Checks the wording of the report page: title and time note for each kind of entry, the lines of
 * the weekly digest, the notes on the service's last runs and the sentence on its budget.
 * BerichtPageText gets the settings and, where ages matter, a fixed time, so each expected phrase
 * follows from the offsets set here. No window is involved.
 */
#include "Tavrin/Rovivo/BerichtPageText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const QDateTime reportNow(QDate(2026, 3, 10), QTime(12, 0));

MaintenanceConfig ranOnce()
{
    // Each date has its own distance from reportNow, so a page that read the wrong field would
    // show the wrong phrase: one day gives "yesterday", three hours "3 hours ago", 14 days "2
    // weeks ago".
    MaintenanceConfig maintenance;
    maintenance.weeklyDigestAt = reportNow.addDays(-1);
    maintenance.lastMonthlyRun = reportNow.addSecs(-3 * 3600);
    maintenance.lastQuarterlyRun = reportNow.addDays(-14);
    return maintenance;
}

} // namespace

// What the report page says for each kind of entry.
class BerichtPageTextTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whenAndTitle_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<MaintenanceConfig>("maintenance");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("title");
        MaintenanceConfig off;
        off.enabled = false;
        // The note comes from the date of the digest; ranOnce() leaves lastWeeklyRun unset.
        QTest::newRow("weekly") << u"woche"_qs << ranOnce() << u"created yesterday"_qs << u"Weekly Report"_qs;
        // Without a date the note is empty, not "never" as in the list of last runs.
        QTest::newRow("weekly never written") << u"woche"_qs << MaintenanceConfig() << QString() << u"Weekly Report"_qs;
        QTest::newRow("portfolio") << u"portfolio"_qs << ranOnce() << u"last 3 hours ago"_qs << u"Portfolio"_qs;
        QTest::newRow("quarterly") << u"quartal"_qs << ranOnce() << u"last 2 weeks ago"_qs << u"Quarterly Check"_qs;
        // Remote orders have no time note, even with all of ranOnce()'s dates set.
        QTest::newRow("remote orders") << u"fern"_qs << ranOnce() << QString() << u"Remote Orders"_qs;
        QTest::newRow("the service") << u"dienst"_qs << MaintenanceConfig() << u"on"_qs << u"Rovivo Service"_qs;
        QTest::newRow("the service, off") << u"dienst"_qs << off << u"off"_qs << u"Rovivo Service"_qs;
        // Kinds are case-sensitive, and a word that is not known gets the service's page. The
        // settings are switched off here, so the note follows them.
        QTest::newRow("any other word") << u"Woche"_qs << off << u"off"_qs << u"Rovivo Service"_qs;
    }
    void whenAndTitle()
    {
        QFETCH(QString, kind);
        QFETCH(MaintenanceConfig, maintenance);
        QFETCH(QString, when);
        QFETCH(QString, title);
        const BerichtPageText text = BerichtPageText::of(kind, maintenance, reportNow);
        QCOMPARE(text.when, when);
        QCOMPARE(text.title, title);
    }

    void weeklyLinesSplitAtTheDots_data()
    {
        QTest::addColumn<std::optional<QString>>("digest");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("three parts") << std::optional(u"3 commits · 1 push · atlas parked"_qs)
                                     << QStringList{u"3 commits"_qs, u"1 push"_qs, u"atlas parked"_qs};
        // A missing digest gives one empty line, not an empty list.
        QTest::newRow("no text") << std::optional<QString>() << QStringList{QString()};
        // Only a dot with spaces around it separates, as in the list's titles.
        QTest::newRow("a dot without spaces stays") << std::optional(u"a·b"_qs) << QStringList{u"a·b"_qs};
    }
    void weeklyLinesSplitAtTheDots()
    {
        QFETCH(std::optional<QString>, digest);
        QFETCH(QStringList, lines);
        MaintenanceConfig maintenance;
        maintenance.weeklyDigestText = digest;
        QCOMPARE(BerichtPageText::weeklyLines(maintenance), lines);
    }

    void lastRunsOfTheService()
    {
        MaintenanceConfig maintenance;
        QStringList notes;
        for (const BerichtPageText::Run& run : BerichtPageText::lastRuns(maintenance, reportNow))
            notes << run.note;
        // Compares the number of runs as well as their notes: four entries, all without a date.
        QCOMPARE(notes, QStringList(4, u"never"_qs));
        maintenance.lastDailyRun = reportNow.addSecs(-3600);
        maintenance.lastWeeklyRun = reportNow.addDays(-1);
        // Asked for again after the dates are set; the quarterly run still has none and stays at
        // "never".
        const std::vector<BerichtPageText::Run> runs = BerichtPageText::lastRuns(maintenance, reportNow);
        // The order is fixed: daily first, weekly second, quarterly at index 3. The outer
        // parentheses protect the comma inside the braces from the macro.
        QCOMPARE(runs.front(), (BerichtPageText::Run{u"Daily: new folders, Git, triage"_qs, u"1 hour ago"_qs}));
        QCOMPARE(runs[1], (BerichtPageText::Run{u"Weekly: report"_qs, u"yesterday"_qs}));
        QCOMPARE(runs[3], (BerichtPageText::Run{u"Quarterly: demand, graveyard, stars"_qs, u"never"_qs}));
        // The number passed in appears unchanged as the limit in the sentence.
        QCOMPARE(BerichtPageText::budgetText(10),
                 u"Every hour the service checks what is due and makes at most 10 AI calls; the rest stays due. "
                 u"Under load it pauses."_qs);
    }
};

TAVRIN_TEST(BerichtPageTextTest)

#include "BerichtPageTextTest.moc"
