/*
 * Takes the whole way from plan to run to undo through the real IMAP client, with FakeGmailServer
 * at the other end. plan yields a row per unread Inbox mail, einsortieren moves the rows that
 * carry an Art and logs them, and zurueck uses that log and the same run id to restore them. The
 * server's state is read between the steps, so the checks rest on what reached the mailbox and not
 * just on the returned counts.
 */
#include "MailKit/ImapMailboxSession.h"
#include "MailKit/MailSorter.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// Names the run in the log. zurueck must get the same text as einsortieren, or it finds no rows to
// bring back.
const QString endToEndLauf = QStringLiteral("2026-12-17T03:00:00Z");

FakeGmailMail recent(FakeGmailMail mail, const QString& category = QStringLiteral("primary"))
{
    // Relative to the current time, because a fixed date would sooner or later fall outside the
    // days that plan reads.
    mail.internalDate = QDateTime::currentDateTimeUtc().addDays(-1);
    mail.category = category;
    return mail;
}

// Three kinds of routine mail, a person's mail and one already read.
FakeGmailState inbox()
{
    FakeGmailState state;
    // Mail 2 keeps the primary category, so its Newsletter result has to come from something other
    // than the Gmail tab. Mail 5 resembles mail 1 but is already read, which must keep it out of
    // the plan.
    state.mails = {
        recent(FakeGmailMail::make(1, "Shop <shop@store.example.net>", "Autumn collection", QStringLiteral("11")),
               QStringLiteral("promotions")),
        recent(FakeGmailMail::make(2, "Letters <news@letters.example.net>", "Weekly digest", QStringLiteral("12"))),
        recent(FakeGmailMail::make(3, "Friends <notify@friends.example.net>", "New photos", QStringLiteral("13")),
               QStringLiteral("social")),
        recent(FakeGmailMail::make(4, "Carla <carla@gmail.com>", "Dinner?", QStringLiteral("14"))),
        recent(FakeGmailMail::make(5, "Shop <shop@store.example.net>", "Last week", QStringLiteral("15"),
                                   {QStringLiteral("\\Inbox")}, true),
               QStringLiteral("promotions")),
    };
    return state;
}

bool sortedInto(const FakeGmailState& state, qint64 uid, Art art)
{
    // A UID the server does not know gives a null pointer and counts as not sorted. Otherwise all
    // three effects are required: marked read, labelled, and gone from the Inbox.
    const FakeGmailMail* mail = state.mail(uid);
    return mail && mail->flags.contains(QStringLiteral("\\Seen")) && mail->labels.contains(labelVon(art))
        && !mail->labels.contains(QStringLiteral("\\Inbox"));
}

bool inInboxUnread(const FakeGmailState& state, qint64 uid)
{
    // The label list must match exactly, so a sorting label left behind by an undo fails the
    // check.
    const FakeGmailMail* mail = state.mail(uid);
    return mail && !mail->flags.contains(QStringLiteral("\\Seen"))
        && mail->labels == QStringList{QStringLiteral("\\Inbox")};
}

} // namespace

// The plan reads the Inbox over the IMAP client, the run sorts its rows on the fake Gmail
// server, and the undo brings them back.
class SortEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void planRunAndUndoAgainstTheServer()
    {
        FakeGmailServer server(inbox());
        const MailZugang zugang = zugangFor(server.state());
        const MailProfile profile = MailProfile::fromAccounts({QStringLiteral("owner@example.org")});
        const auto rows = MailSorter::plan(zugang, profile, {}, MailSorter::einsortierTage, transportsTo(server));

        // Also needed for mail 4 below: QHash::value returns an empty optional for a missing key
        // as well, so only the row count shows that the mail has a row.
        QCOMPARE(rows.size(), size_t(4));
        QHash<qint64, std::optional<Art>> arten;
        for (const MailPlanZeile& row : rows)
            arten.insert(row.kopf.uid, row.art);
        QCOMPARE(arten.value(1), std::optional<Art>(Art::Werbung));
        QCOMPARE(arten.value(2), std::optional<Art>(Art::Newsletter));
        QCOMPARE(arten.value(3), std::optional<Art>(Art::Social));
        QCOMPARE(arten.value(4), std::optional<Art>());
        // The plan's sessions only read.
        QCOMPARE(countOf(server.state().commands, "STORE"), 0);
        // In IMAP, SELECT opens a mailbox for writing, so planning has to do without it.
        QCOMPARE(countOf(server.state().commands, "SELECT"), 0);

        const SortLog log(tavrin::test::homeDir() + QStringLiteral("/sort/mail-sorted.jsonl"));
        const SessionOpener connect = ImapMailboxSession::opener(transportsTo(server));
        const auto result = MailSorter::einsortieren({{zugang, rows}}, log, endToEndLauf, connect);
        // Four rows go in, but the one without an Art is not counted as wanted and gets no log
        // entry.
        QCOMPARE(result.gewollt, 3);
        QCOMPARE(result.bestaetigt, 3);
        QVERIFY(result.probleme.isEmpty());
        QCOMPARE(log.entries().size(), size_t(3));
        FakeGmailState after = server.state();
        QVERIFY(sortedInto(after, 1, Art::Werbung));
        QVERIFY(sortedInto(after, 2, Art::Newsletter));
        QVERIFY(sortedInto(after, 3, Art::Social));
        QVERIFY(inInboxUnread(after, 4));
        // The read mail was never in the plan, so label and flag must be as they were at the
        // start.
        QCOMPARE(after.mail(5)->labels, QStringList{QStringLiteral("\\Inbox")});
        QCOMPARE(after.mail(5)->flags, QSet<QString>{QStringLiteral("\\Seen")});

        const auto undone = MailSorter::zurueck(endToEndLauf, log, {zugang}, connect);
        QCOMPARE(undone.bestaetigt, 3);
        QVERIFY(undone.probleme.isEmpty());
        // The variable holds a copy of the state, so it must be fetched again to see the undo.
        after = server.state();
        for (const qint64 uid : {1, 2, 3, 4})
            QVERIFY2(inInboxUnread(after, uid), QByteArray::number(uid).constData());
    }

    // Above the limit the run is refused as a blocked IMAP command before any connection.
    void moreThanTheLimitIsBlockedBeforeConnecting()
    {
        FakeGmailServer server(inbox());
        const MailZugang zugang = zugangFor(server.state());
        const MailProfile profile = MailProfile::fromAccounts({QStringLiteral("owner@example.org")});
        const auto planned = MailSorter::plan(zugang, profile, {}, MailSorter::einsortierTage, transportsTo(server));
        // Planning logs in by itself, so the later check compares with this number and not with
        // zero.
        const int loginsAfterPlan = server.state().logins;
        // The three moving rows of the plan, repeated to one more than a run may move.
        std::vector<MailPlanZeile> rows;
        // Each copy adds three moving rows and one that stays. 34 copies give 102 moving rows, and
        // dropping one leaves 101, one above the limit of 100.
        for (int copy = 0; copy < 34; ++copy)
            rows.insert(rows.end(), planned.begin(), planned.end());
        const auto moves = [](const MailPlanZeile& row) { return row.art.has_value(); };
        rows.erase(std::find_if(rows.begin(), rows.end(), moves));
        // The list holds 135 rows in all, but the limit concerns the moving ones, so only these
        // are counted here.
        QCOMPARE(int(std::count_if(rows.begin(), rows.end(), moves)), MailSorter::grenze + 1);
        const SortLog log(tavrin::test::homeDir() + QStringLiteral("/limit/mail-sorted.jsonl"));
        const ImapError error = imapErrorOf([&] {
            MailSorter::einsortieren({{zugang, rows}}, log, endToEndLauf,
                                     ImapMailboxSession::opener(transportsTo(server)));
        });
        QCOMPARE(error.kind(), ImapError::Kind::Blocked);
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("IMAP more than 100 mails in one run is blocked."));
        // The refusal must come before any effect: no further login and no log entry.
        QCOMPARE(server.state().logins, loginsAfterPlan);
        QVERIFY(log.entries().empty());
    }
};

TAVRIN_TEST(SortEndToEndTest)
#include "SortEndToEndTest.moc"
