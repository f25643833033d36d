/*
 * Checks the texts shown for sort runs, for their undo and for the log of mail actions. Runs, undo
 * results and log entries are built in memory, and the settings of a single account serve to turn
 * a konto into an address. Entries and runs also carry a konto those settings lack, which shows
 * the fallback text of each.
 */
#include "Tavrin/Mail/MailRunText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// The two flags touch their fields only when true, so an ordinary entry keeps whatever a new
// MailActionEntry holds there. An entry with std::nullopt as its gruppe forms a click by itself.
MailActionEntry entry(const QString& id, std::optional<QString> gruppe, bool back = false, bool broken = false)
{
    MailActionEntry made;
    made.id = id;
    made.zeit = QStringLiteral("2026-12-19T10:00:00Z");
    made.konto = QStringLiteral("a1b2");
    made.aktion = MailAktion::Papierkorb;
    made.gruppe = std::move(gruppe);
    if (back)
        made.zurueck = true;
    if (broken)
        made.abgebrochen = true;
    return made;
}

MailSettings oneAccount()
{
    MailSettings settings;
    MailSettings::Account account;
    account.konto = QStringLiteral("a1b2");
    account.address = QStringLiteral("owner@example.org");
    settings.accounts = {account};
    return settings;
}

} // namespace

class MailRunTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The run's time is in local time, as the page shows it, so its line reads the same in any
    // time zone.
    void aRunsLines_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("question");
        QTest::newRow("one") << 1 << "Dec 19, 2026 at 10:00 AM: 1 mail"
                             << "Bring back 1 mail from this run?";
        // Zero takes the plural; only a count of exactly 1 reads "1 mail".
        QTest::newRow("none") << 0 << "Dec 19, 2026 at 10:00 AM: 0 mails"
                              << "Bring back 0 mails from this run?";
        QTest::newRow("two") << 2 << "Dec 19, 2026 at 10:00 AM: 2 mails"
                             << "Bring back 2 mails from this run?";
    }
    void aRunsLines()
    {
        QFETCH(int, count);
        QFETCH(QString, heading);
        QFETCH(QString, question);
        SortLauf run;
        // runLine shows the id unchanged, while heading formats zeit. The id ends in Z and zeit is
        // local, so the two need not name the same moment.
        run.id = QStringLiteral("2026-12-19T10:00:00Z");
        run.zeit = QDateTime(QDate(2026, 12, 19), QTime(10, 0), Qt::LocalTime);
        run.anzahl = count;
        // Shops is given first and News is expected first, so the order in the line is made by
        // labelsLine and not taken from the run.
        run.labels = {{QStringLiteral("Automatisch/Shops"), 1}, {QStringLiteral("Automatisch/News"), 3}};
        // The settings know a1b2 and print its address; "gone" is in no account and becomes
        // "removed account".
        run.konten = {QStringLiteral("a1b2"), QStringLiteral("gone")};
        QCOMPARE(MailRunText::heading(run), heading);
        QCOMPARE(MailRunText::undoQuestion(run.anzahl), question);
        QCOMPARE(MailRunText::labelsLine(run), u"Automatisch/News 3 · Automatisch/Shops 1"_qs);
        QCOMPARE(MailRunText::runLine(run, oneAccount()),
                 u"Run 2026-12-19T10:00:00Z · owner@example.org, removed account"_qs);
    }

    void whatAnUndoBroughtBack()
    {
        MailSorter::ZurueckErgebnis result;
        result.moeglich = 4;
        result.bestaetigt = 3;
        QCOMPARE(MailRunText::confirmedLine(result), u"Back in the Inbox and confirmed by Gmail: 3 of 4."_qs);
        QVERIFY(MailRunText::problemLines(result).isEmpty());
        // Once this count is above zero the line gains a second sentence; in the check before,
        // with the field untouched, that sentence is absent.
        result.ohneLabel = 2;
        // 25 uids go in, but the line has to end in 20: the list is cut after twenty entries.
        for (int i = 1; i <= 25; ++i)
            result.nichtBestaetigt << QString::number(i);
        // The problem filed under "-" comes out as its bare message, with no key or account in
        // front.
        result.probleme = {{QStringLiteral("-"), QStringLiteral("Could not reach Google.")}};
        QCOMPARE(MailRunText::confirmedLine(result),
                 u"Back in the Inbox and confirmed by Gmail: 3 of 4. 2 no longer "
                 "had a label and were left alone."_qs);
        const QStringList lines = MailRunText::problemLines(result);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(u"Not confirmed: 1, 2, "_qs) && lines[0].endsWith(u", 20"_qs));
        QCOMPARE(lines[1], u"Could not reach Google."_qs);
    }

    // Entries of one click belong together wherever they stand; one without a group is a click.
    void clicksGroupTheLog()
    {
        // Clicks stand in the order of their first entry: g1 opens with e1 and so comes before e2,
        // although e3 and e4 follow e2 in the log.
        const QList<MailActionEntry> log{entry("e1", u"g1"_qs), entry("e2", std::nullopt), entry("e3", u"g1"_qs, true),
                                         entry("e4", u"g1"_qs, false, true)};
        const QList<QList<MailActionEntry>> clicks = MailRunText::clicks(log);
        QCOMPARE(clicks.size(), 2);
        QCOMPARE(clicks[0].size(), 3);
        QCOMPARE(clicks[1].front().id, u"e2"_qs);
        const MailSettings settings = oneAccount();
        // One broken entry, e4, is enough to mark the whole click as unfinished. The count still
        // covers all three entries, including e3, which was already brought back.
        QVERIFY(MailRunText::clickLine(clicks[0], settings).startsWith(u"Did not finish: Deleted 3 mails · "_qs));
        QVERIFY(MailRunText::clickLine(clicks[0], settings).endsWith(u" · owner@example.org"_qs));
        // A click of one entry names no count.
        QVERIFY(MailRunText::clickLine(clicks[1], settings).startsWith(u"Deleted · "_qs));
        // Of the three entries, e3 was already brought back and drops out; the broken e4 still
        // counts as open.
        QCOMPARE(MailRunText::open(clicks[0]).size(), 2);
        MailActionEntry odd = entry("e5", std::nullopt);
        // Neither the time nor the konto can be resolved, so the line shows both exactly as they
        // were stored.
        odd.zeit = QStringLiteral("yesterday");
        odd.konto = QStringLiteral("zz99");
        QCOMPARE(MailRunText::clickLine({odd}, settings), u"Deleted · yesterday · zz99"_qs);
    }
};

TAVRIN_TEST(MailRunTextTest)
#include "MailRunTextTest.moc"
