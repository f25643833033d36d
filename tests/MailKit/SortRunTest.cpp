/*
 * Runs MailSorter against FakeMailbox objects and compares three things: the counters it returns,
 * the IMAP commands it sent and the lines it left in the SortLog. A sort leads from plan rows
 * through einsortieren to mailbox and log; zurueck then works from that log, so an undo test first
 * has to fill it, by sorting or by appending a line. Each slot has its own fakes and its own log
 * path, so the slots share no mail state and may run in any order.
 */
#include "FakeMailbox.h"
#include "MailKit/ImapError.h"
#include "MailKit/MailSorter.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;
using tavrin::mail::test::FakeMailbox;

namespace {

// Serves as the run id: einsortieren returns it as lauf, and zurueck finds the run's log lines by
// the same text, so both calls have to be given this one value.
const QString sortLauf = QStringLiteral("2026-12-17T02:00:00Z");

MailZugang zugang(const QString& konto)
{
    return MailZugang{konto, konto + QStringLiteral("@tavrin.org"), QStringLiteral("app-password")};
}

// The default gives an unread mail. A row with std::nullopt as art, or with ungelesen = false, is
// one that einsortieren leaves out of gewollt, and limitIsCheckedFirst builds on that.
MailPlanZeile row(const QString& konto, qint64 uid, std::optional<Art> art, bool ungelesen = true)
{
    MailKopf kopf;
    kopf.konto = konto;
    kopf.uid = uid;
    kopf.ungelesen = ungelesen;
    return MailPlanZeile{kopf, art, QStringLiteral("reason")};
}

// Demands all three effects of a sort at once: the mail is read, carries the label of art and has
// left the Inbox. A mail that got just some of the STOREs fails here, and it fails untouched as
// well.
bool moved(const FakeMailbox& box, qint64 uid, Art art)
{
    const auto& mail = box.mails.at(uid);
    return mail.flags.contains(QStringLiteral("\\Seen")) && mail.labels.contains(labelVon(art))
        && !mail.labels.contains(QStringLiteral("\\Inbox"));
}

// Compares the whole label list, so a mail that is back in the Inbox but still carries its sort
// label does not pass. After an undo this also proves that the \Seen flag is gone again.
bool untouched(const FakeMailbox& box, qint64 uid)
{
    const auto& mail = box.mails.at(uid);
    return mail.flags.isEmpty() && mail.labels == QStringList{QStringLiteral("\\Inbox")};
}

} // namespace

class SortRunTest : public QObject {
    Q_OBJECT

    QString m_logPath;

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init before each test function and, for data-driven ones, before each row.
        // The static counter gives each call a new path (run1, run2 and so on), because lines left
        // by another test would change what entries() and schonEinsortiert() return.
        static int counter = 0;
        m_logPath = tavrin::test::homeDir() + QStringLiteral("/run%1/mail-sorted.jsonl").arg(++counter);
    }

    void limitIsCheckedFirst_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("refused");
        // The limit is inclusive: 100 wanted mails still run, 101 are refused.
        QTest::newRow("100") << 100 << false;
        QTest::newRow("101") << 101 << true;
    }

    void limitIsCheckedFirst()
    {
        QFETCH(int, rows);
        QFETCH(bool, refused);
        FakeMailbox a;
        FakeMailbox b;
        std::vector<MailPlanZeile> first;
        // Neither row of b is wanted: 999 has no Art and 998 is already read. With rows = 100 the
        // plan holds 102 rows and still passes, so the limit counts mails to move, not rows.
        std::vector<MailPlanZeile> second{row(QStringLiteral("b"), 999, std::nullopt),
                                          row(QStringLiteral("b"), 998, Art::Werbung, false)};
        for (int uid = 1; uid <= rows; ++uid) {
            a.addInboxMail(uid);
            first.push_back(row(QStringLiteral("a"), uid, Art::Werbung));
        }
        const SortLog log(m_logPath);
        // opener gets pointers to the local fakes, so they have to outlive each call that uses
        // connect. The map keys are the konto names used in the rows and accounts.
        const auto connect = FakeMailbox::opener({{QStringLiteral("a"), &a}, {QStringLiteral("b"), &b}});
        const std::vector<MailSorter::AccountRows> pairs{{zugang(QStringLiteral("a")), first},
                                                         {zugang(QStringLiteral("b")), second}};
        if (refused) {
            try {
                MailSorter::einsortieren(pairs, log, sortLauf, connect);
                // Reached when einsortieren returns without throwing; QFAIL then leaves the slot
                // by itself.
                QFAIL("the run was not refused");
            } catch (const ImapError& error) {
                QCOMPARE(error.kind(), ImapError::Kind::Blocked);
                QCOMPARE(QString::fromUtf8(error.what()),
                         QStringLiteral("IMAP more than 100 mails in one run is blocked."));
            }
            // The refusal comes before the first connection and before the first log line, so a
            // refused run leaves nothing to undo.
            QCOMPARE(a.sessionsOpened, 0);
            QVERIFY(log.entries().empty());
            return;
        }
        const auto result = MailSorter::einsortieren(pairs, log, sortLauf, connect);
        QCOMPARE(result.gewollt, 100);
        QCOMPARE(result.bestaetigt, 100);
        // An account without a wanted row is not connected to at all.
        QCOMPARE(b.sessionsOpened, 0);
    }

    void movesGroupsInOrderAndConfirms()
    {
        FakeMailbox box;
        // The Dienste label exists beforehand and the Werbung label does not, which is why exactly
        // one CREATE is expected below.
        box.mailboxes.append(labelVon(Art::Dienste));
        for (qint64 uid : {1, 2, 3, 4, 5, 6})
            box.addInboxMail(uid);
        // Three wanted mails no longer match the plan: 4 has been read, 5 has lost its Inbox
        // label, and 7 is not in the box at all.
        box.mails[4].flags.append(QStringLiteral("\\Seen"));
        box.mails[5].labels.clear();
        // Mail 3 still passes the check against the plan and is named in the STOREs, but it does
        // not show the new state afterwards.
        box.stuck.insert(3);
        const SortLog log(m_logPath);
        // -1 means that no STORE has been seen yet. The hook keeps the log size at the first one
        // and ignores the later ones. It holds log and this variable by reference, so both have to
        // live until the run is over.
        qsizetype linesAtFirstStore = -1;
        box.onCommand = [&](const QString& command) {
            if (command.startsWith(QStringLiteral("STORE")) && linesAtFirstStore < 0)
                linesAtFirstStore = qsizetype(log.entries().size());
        };
        const std::vector<MailPlanZeile> rows{
            row(QStringLiteral("a"), 1, Art::Dienste), row(QStringLiteral("a"), 2, Art::Werbung),
            row(QStringLiteral("a"), 3, Art::Werbung), row(QStringLiteral("a"), 4, Art::Werbung),
            row(QStringLiteral("a"), 5, Art::Werbung), row(QStringLiteral("a"), 7, Art::Werbung),
            row(QStringLiteral("a"), 6, std::nullopt)};
        const auto result = MailSorter::einsortieren({{zugang(QStringLiteral("a")), rows}}, log, sortLauf,
                                                     FakeMailbox::opener({{QStringLiteral("a"), &box}}));
        // Six rows have an Art; mail 6 has none. Mails 4, 5 and 7 drop out as changed, 1 and 2 are
        // confirmed and 3 is not: 3 + 2 + 1 = 6.
        QCOMPARE(result.gewollt, 6);
        QCOMPARE(result.geaendertSeitProbelauf, 3);
        QCOMPARE(result.bestaetigt, 2);
        QCOMPARE(result.nichtBestaetigt, QStringList{QStringLiteral("a:3")});
        QVERIFY(result.probleme.isEmpty());
        QVERIFY(!result.gestoppt);
        QVERIFY(moved(box, 1, Art::Dienste));
        QVERIFY(moved(box, 2, Art::Werbung));
        QVERIFY(untouched(box, 6));
        // A group is logged before its first STORE. At that moment the lines for 2 and 3 exist,
        // but not yet the one for mail 1, whose group comes later. With the order reversed, a
        // crash in between would leave moved mails that the log, and so the undo, knows nothing
        // about.
        QCOMPARE(linesAtFirstStore, 2);
        QCOMPARE(box.commands.filter(QStringLiteral("CREATE")),
                 QStringList{QStringLiteral("CREATE Automatisch/Werbung")});
        // indexOf returns -1 for a command that was not sent, and -1 would count as smaller; the
        // CREATE check above rules that case out.
        QCOMPARE(box.commands.indexOf(QStringLiteral("CREATE Automatisch/Werbung"))
                     < box.commands.indexOf(QStringLiteral("STORE +X-GM-LABELS Automatisch/Werbung 2,3")),
                 true);
        // Werbung goes first although the Dienste row leads the plan, so groups do not follow row
        // order. Within a group the label is added first and the Inbox label is removed last: if a
        // step between them fails, the mails are still in the Inbox.
        QCOMPARE(
            box.commands.filter(QStringLiteral("STORE")),
            (QStringList{QStringLiteral("STORE +X-GM-LABELS Automatisch/Werbung 2,3"),
                         QStringLiteral("STORE +FLAGS \\Seen 2,3"), QStringLiteral("STORE -X-GM-LABELS \\Inbox 2,3"),
                         QStringLiteral("STORE +X-GM-LABELS Automatisch/Dienste 1"),
                         QStringLiteral("STORE +FLAGS \\Seen 1"), QStringLiteral("STORE -X-GM-LABELS \\Inbox 1")}));
        // a:3 counts as sorted although it was not confirmed, because its line was written before
        // the STOREs and stays valid unless an abort line follows.
        QCOMPARE(log.schonEinsortiert(),
                 (QSet<QString>{QStringLiteral("a:1"), QStringLiteral("a:2"), QStringLiteral("a:3")}));
    }

    void everyRowChangedSendsNoChange()
    {
        FakeMailbox box;
        box.addInboxMail(1);
        box.mails[1].flags.append(QStringLiteral("\\Seen"));
        const SortLog log(m_logPath);
        const auto result = MailSorter::einsortieren(
            {{zugang(QStringLiteral("a")), {row(QStringLiteral("a"), 1, Art::Foren)}}}, log, sortLauf,
            FakeMailbox::opener({{QStringLiteral("a"), &box}}));
        QCOMPARE(result.geaendertSeitProbelauf, 1);
        QVERIFY(box.commands.filter(QStringLiteral("STORE")).isEmpty());
        QVERIFY(box.commands.filter(QStringLiteral("CREATE")).isEmpty());
        // One FETCH finds the change. With nothing left to move, no label is created, no line is
        // logged and nothing needs confirming.
        QCOMPARE(box.commands.filter(QStringLiteral("FETCH")).size(), 1);
        QVERIFY(log.entries().empty());
    }

    // The second STORE of the second group fails: the first group stays moved, logged and
    // counted; the second group's mails still in the Inbox get abort lines; later groups are
    // untouched; the other account is still sorted.
    void failedStoreKeepsWhatWasMoved()
    {
        FakeMailbox a;
        FakeMailbox b;
        for (qint64 uid : {1, 2, 3, 4})
            a.addInboxMail(uid);
        b.addInboxMail(9);
        // The groups run as Werbung (1), Newsletter (2 and 3) and Dienste (4), with one STORE
        // +FLAGS each. The second such command is therefore Newsletter's, sent after its label was
        // added and before its mails leave the Inbox.
        a.failOnNth.insert(QStringLiteral("STORE +FLAGS"), 2);
        const SortLog log(m_logPath);
        const std::vector<MailSorter::AccountRows> pairs{
            {zugang(QStringLiteral("a")),
             {row(QStringLiteral("a"), 1, Art::Werbung), row(QStringLiteral("a"), 2, Art::Newsletter),
              row(QStringLiteral("a"), 3, Art::Newsletter), row(QStringLiteral("a"), 4, Art::Dienste)}},
            {zugang(QStringLiteral("b")), {row(QStringLiteral("b"), 9, Art::Social)}}};
        const auto result = MailSorter::einsortieren(
            pairs, log, sortLauf, FakeMailbox::opener({{QStringLiteral("a"), &a}, {QStringLiteral("b"), &b}}));
        QCOMPARE(result.gewollt, 5);
        // These are a:1 and b:9. Mails 2 and 3 are not listed as nichtBestaetigt either; the
        // failure is reported through probleme and their abort lines.
        QCOMPARE(result.bestaetigt, 2);
        QVERIFY(result.nichtBestaetigt.isEmpty());
        QVERIFY(result.gestoppt);
        QCOMPARE(result.probleme,
                 (QMap<QString, QString>{{QStringLiteral("a"), QStringLiteral("Google answered: failure injected")}}));
        QVERIFY(moved(a, 1, Art::Werbung));
        QVERIFY(untouched(a, 4));
        QVERIFY(moved(b, 9, Art::Social));
        // An abort line cancels the sort line written earlier for the same mail, so a:2 and a:3 do
        // not count as sorted.
        QCOMPARE(log.schonEinsortiert(), (QSet<QString>{QStringLiteral("a:1"), QStringLiteral("b:9")}));
        // The session is still ended with LOGOUT after the failed STORE.
        QCOMPARE(a.commands.last(), QStringLiteral("LOGOUT"));
        const auto entries = log.entries();
        const auto aborts = std::count_if(entries.begin(), entries.end(),
                                          [](const SortLogEntry& e) { return e.isAbort(); });
        QCOMPARE(aborts, 2);
    }

    void refusedLoginLeavesOtherAccounts()
    {
        FakeMailbox a;
        FakeMailbox b;
        a.refuseLogin = true;
        a.addInboxMail(1);
        b.addInboxMail(2);
        const SortLog log(m_logPath);
        const auto result = MailSorter::einsortieren(
            {{zugang(QStringLiteral("a")), {row(QStringLiteral("a"), 1, Art::Werbung)}},
             {zugang(QStringLiteral("b")), {row(QStringLiteral("b"), 2, Art::Werbung)}}},
            log, sortLauf, FakeMailbox::opener({{QStringLiteral("a"), &a}, {QStringLiteral("b"), &b}}));
        // A refused login ends up in probleme under its konto instead of being thrown, so the run
        // goes on to b.
        QCOMPARE(result.probleme.value(QStringLiteral("a")),
                 QStringLiteral("Google rejected the app password. Create a new one and add the account again."));
        QCOMPARE(result.bestaetigt, 1);
        QVERIFY(untouched(a, 1));
        QVERIFY(moved(b, 2, Art::Werbung));
    }

    void emptyRunConnectsNowhere()
    {
        const auto result = MailSorter::einsortieren({}, SortLog(m_logPath), sortLauf, FakeMailbox::opener({}));
        // lauf is filled in even when there is nothing to sort; everything else has to equal a
        // default Ergebnis.
        MailSorter::Ergebnis expected;
        expected.lauf = sortLauf;
        QCOMPARE(result, expected);
    }

    void undoRestoresAndMarksTheRun()
    {
        FakeMailbox a;
        for (qint64 uid : {1, 2, 3})
            a.addInboxMail(uid);
        const SortLog log(m_logPath);
        const auto connect = FakeMailbox::opener({{QStringLiteral("a"), &a}});
        MailSorter::einsortieren({{zugang(QStringLiteral("a")),
                                   {row(QStringLiteral("a"), 1, Art::Werbung), row(QStringLiteral("a"), 2, Art::Foren),
                                    row(QStringLiteral("a"), 3, Art::Foren)}}},
                                 log, sortLauf, connect);
        // Takes the label off mail 3 between sort and undo. The undo handles mails that still
        // carry the logged label, so the three logged mails split into moeglich 2 and ohneLabel 1,
        // and mail 3 does not keep the run from being marked.
        a.mails[3].labels.removeAll(labelVon(Art::Foren));
        auto result = MailSorter::zurueck(sortLauf, log, {zugang(QStringLiteral("a"))}, connect);
        QCOMPARE(result.moeglich, 2);
        QCOMPARE(result.bestaetigt, 2);
        QCOMPARE(result.ohneLabel, 1);
        QVERIFY(result.probleme.isEmpty());
        QVERIFY(untouched(a, 1));
        QVERIFY(untouched(a, 2));
        QVERIFY(log.laeufe().front().zurueckgeholt);
        // Again after a full success: every mail is without its label, and a second marker follows.
        result = MailSorter::zurueck(sortLauf, log, {zugang(QStringLiteral("a"))}, connect);
        QCOMPARE(result.ohneLabel, 3);
        QCOMPARE(log.entries().back().zurueck, std::optional<bool>(true));
        // Three sort lines plus one marker for each of the two undos: 3 + 2 = 5.
        QCOMPARE(log.entries().size(), size_t(5));
    }

    void undoWithoutSortLinesIsRefused()
    {
        FakeMailbox a;
        const SortLog log(m_logPath);
        // This run has a line in the log, but an aborted one, which leaves nothing to take back.
        // "R" is therefore refused just like a run id the log does not contain.
        SortLogEntry aborted{QStringLiteral("R"), sortLauf, QStringLiteral("a"), 1, labelVon(Art::Werbung), {}, true};
        log.append({aborted});
        for (const QString& run : {QStringLiteral("unknown"), QStringLiteral("R")}) {
            const auto result = MailSorter::zurueck(run, log, {zugang(QStringLiteral("a"))},
                                                    FakeMailbox::opener({{QStringLiteral("a"), &a}}));
            // The problem belongs to no account, so it stands under "-" instead of a konto.
            QCOMPARE(result.probleme.keys(), QStringList{QStringLiteral("-")});
            QCOMPARE(result.moeglich, 0);
        }
        QCOMPARE(a.sessionsOpened, 0);
        QCOMPARE(log.entries().size(), size_t(1));
    }

    void undoOfRemovedAccountOrFailedStoreWritesNoMarker()
    {
        FakeMailbox a;
        FakeMailbox b;
        a.addInboxMail(1);
        b.addInboxMail(2);
        const SortLog log(m_logPath);
        const auto connect = FakeMailbox::opener({{QStringLiteral("a"), &a}, {QStringLiteral("b"), &b}});
        MailSorter::einsortieren({{zugang(QStringLiteral("a")), {row(QStringLiteral("a"), 1, Art::Werbung)}},
                                  {zugang(QStringLiteral("b")), {row(QStringLiteral("b"), 2, Art::Werbung)}}},
                                 log, sortLauf, connect);
        // Account a has a sort line in the log but is not handed in here. That becomes a problem
        // for a, while b is undone all the same.
        auto result = MailSorter::zurueck(sortLauf, log, {zugang(QStringLiteral("b"))}, connect);
        QCOMPARE(result.probleme.value(QStringLiteral("a")), QStringLiteral("This account is no longer in Tavrin."));
        QVERIFY(untouched(b, 2));
        QVERIFY(moved(a, 1, Art::Werbung));
        // No undo has reached a so far, so the first STORE -FLAGS is the one sent by the next
        // call.
        a.failOnNth.insert(QStringLiteral("STORE -FLAGS"), 1);
        result = MailSorter::zurueck(sortLauf, log, {zugang(QStringLiteral("a")), zugang(QStringLiteral("b"))},
                                     connect);
        QVERIFY(result.probleme.contains(QStringLiteral("a")));
        // Mail 2 lost its label in the previous undo, so b has nothing left to do and adds no
        // problem. The failure of a is what keeps the run unmarked.
        QCOMPARE(result.ohneLabel, 1);
        QVERIFY(!log.laeufe().front().zurueckgeholt);
        // Mails left read after the STOREs are unconfirmed, and the run stays open.
        a.stuck.insert(1);
        result = MailSorter::zurueck(sortLauf, log, {zugang(QStringLiteral("a")), zugang(QStringLiteral("b"))},
                                     connect);
        // Mail 1 is handled again, so it kept its label through the failed STORE, and a run
        // without a marker can be undone repeatedly.
        QCOMPARE(result.nichtBestaetigt, QStringList{QStringLiteral("a:1")});
        QVERIFY(!log.laeufe().front().zurueckgeholt);
    }
};

TAVRIN_TEST(SortRunTest)
#include "SortRunTest.moc"
