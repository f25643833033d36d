/*
 * Runs the "done" and "trash" actions and their undo against a fake Gmail server and compares the
 * server's mails and commands with the lines in the action log. Most tests build a mailbox, some
 * plant a fault in it, then call MailAktionen::ausfuehren, which returns an entry for each mail it
 * changed. These entries hold the state from before the change, and MailAktionen::zurueckholen
 * needs them to reverse it. Log lines that share an id read back as one entry, so line counts and
 * entry counts differ.
 */
#include "MailKit/MailAktionen.h"
#include "MailKit/ImapError.h"
#include "MailKit/MailFileError.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

const QString kSeen = QStringLiteral("\\Seen");
const QString kInbox = QStringLiteral("\\Inbox");
const QString kTrashPath = QStringLiteral("[Gmail]/Trash");

// Five Inbox mails (UIDs 21–25, 23 with a user label) and one that is read and archived (26).
FakeGmailState notesMailbox()
{
    // UID 21 lands at index 0, so the tests reach a mail by its UID minus 21: mails[1] is 22 and
    // mails[2] is 23.
    FakeGmailState state;
    for (qint64 uid = 21; uid <= 25; ++uid)
        state.mails.append(
            FakeGmailMail::make(uid, "Ann <ann@example.org>", "Note " + QByteArray::number(uid), QString::number(uid)));
    // Assigning replaces the whole list, so \Inbox is named again; without it mail 23 would start
    // out archived.
    state.mails[2].labels = {kInbox, QStringLiteral("Reisen"), QStringLiteral("\\Starred")};
    state.mails.append(FakeGmailMail::make(26, "Bob <bob@example.org>", "Archived", QStringLiteral("26"),
                                           {QStringLiteral("Reisen")}, true));
    return state;
}

// Finds a mail by the end of its subject line, because the UID changes when a mail goes to the
// Trash and back. The line break in the search keeps "Note 2" from matching "Note 22". The result
// refers into the given state: with a temporary state, use it within the same expression or copy
// it. A missing mail ends the whole test program.
const FakeGmailMail& mailOf(const FakeGmailState& state, const QByteArray& subjectEnd)
{
    for (const FakeGmailMail& mail : state.mails)
        if (mail.raw.contains(QByteArray(subjectEnd + "\r\n")))
            return mail;
    qFatal("no such mail");
}

// Gives a new path on each call and creates nothing, so a test can tell from the file's absence
// that no line was written.
QString logPath()
{
    static int counter = 0;
    return tavrin::test::homeDir() + QStringLiteral("/mail/sort-%1.actions.jsonl").arg(++counter);
}

// Returns the raw lines, where MailActionLog::entries() merges them by id. A log that cannot be
// opened reads as no lines, and the empty piece after the final newline is dropped.
QList<QByteArray> logLines(const MailActionLog& log)
{
    QFile file(log.path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeAll(QByteArray());
    return lines;
}

} // namespace

// A failed QCOMPARE or QVERIFY leaves the slot at once, so a size check also guards the index
// accesses after it.
class MailAktionenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Takes three different mails through done and back: 22 is unread in the Inbox, 23 has further
    // labels, 26 is already read and archived. Undo must restore what each entry recorded, not
    // simply reverse the action, or 26 would end up unread in the Inbox.
    void doneAndUndo()
    {
        FakeGmailServer server(notesMailbox());
        const MailActionLog log(logPath());
        const MailZugang zugang = zugangFor(server.state());
        const auto entries = MailAktionen::ausfuehren(MailAktion::Erledigt, zugang, {22, 26, 23}, log,
                                                      transportsTo(server));
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].uid, 22); // in the order of the server's answer
        QCOMPARE(entries[1].uid, 23);
        QCOMPARE(entries[2].uid, 26);
        // The first half matters: two unset groups would compare equal too. Mails changed in one
        // call share the group, while each has its own id.
        QVERIFY(entries[0].gruppe && entries[0].gruppe == entries[2].gruppe);
        QVERIFY(entries[0].id != entries[1].id);
        QCOMPARE(entries[0].id.size(), 36);
        QCOMPARE(entries[0].id, entries[0].id.toUpper());
        QVERIFY(entries[0].datum());
        // The entries describe the mails as they were before the change, though they are read
        // after it.
        QVERIFY(entries[0].warUngelesen && entries[0].imEingang);
        QVERIFY(!entries[2].warUngelesen && !entries[2].imEingang);
        QCOMPARE(entries[1].labels, (QStringList{kInbox, QStringLiteral("Reisen"), QStringLiteral("\\Starred")}));
        QCOMPARE(entries[1].msgid, QStringLiteral("1790000000000000023"));
        QCOMPARE(logLines(log).size(), 3);
        // An exact match: readable and writable for the owner alone, so a group or world bit
        // fails. Qt reports the current user's rights as well, hence the User flags.
        QCOMPARE(QFile::permissions(log.path()),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

        FakeGmailState after = server.state();
        for (const QByteArray& done : {QByteArray("Note 22"), QByteArray("Note 23"), QByteArray("Archived")}) {
            QVERIFY(mailOf(after, done).flags.contains(kSeen));
            QVERIFY(!mailOf(after, done).labels.contains(kInbox));
        }
        QCOMPARE(mailOf(after, "Note 23").labels, (QStringList{QStringLiteral("Reisen"), QStringLiteral("\\Starred")}));
        QCOMPARE(countOf(after.commands, "STORE"), 6); // both STOREs also for the archived mail

        for (const MailActionEntry& entry : entries)
            QCOMPARE(MailAktionen::zurueckholen(entry, zugang, log, transportsTo(server)), entry.uid);
        const FakeGmailState restored = server.state();
        QCOMPARE(mailOf(restored, "Note 22"), mailOf(notesMailbox(), "Note 22"));
        QCOMPARE(mailOf(restored, "Note 23").flags, QSet<QString>());
        QVERIFY(mailOf(restored, "Note 23").labels.contains(kInbox));
        QCOMPARE(mailOf(restored, "Archived").labels, QStringList{QStringLiteral("Reisen")});
        QVERIFY(mailOf(restored, "Archived").flags.contains(kSeen));
        // Undo sends two STOREs each for 22 and 23, hence 4 more. Mail 26 was read and archived
        // beforehand, so there is nothing to give back.
        QCOMPARE(countOf(restored.commands, "STORE"), 6 + 4); // none for the read, archived mail

        // Six lines make three entries: each undo appended a second line with the id of the first,
        // and the later line supplies the content.
        const QList<MailActionEntry> logged = log.entries();
        QCOMPARE(logged.size(), 3);
        QCOMPARE(logged.first().uid, 26); // newest first
        QVERIFY(std::all_of(logged.begin(), logged.end(), [](const MailActionEntry& e) { return e.zurueck == true; }));
        QCOMPARE(logLines(log).size(), 6);
    }

    // The server also tells of mails nobody asked for, with or without their UID, and may tell
    // of the asked mail twice: the action changes and logs the asked mail alone, once.
    void actsOnlyOnTheAskedMail_data()
    {
        QTest::addColumn<int>("aktion");
        // newsUid is the mail the server speaks of unasked, withUid says whether it names that
        // UID, and beforeRows whether the news arrives ahead of the answer asked for.
        QTest::addColumn<qint64>("newsUid");
        QTest::addColumn<bool>("withUid");
        QTest::addColumn<bool>("beforeRows");
        const int done = int(MailAktion::Erledigt);
        const int trash = int(MailAktion::Papierkorb);
        QTest::newRow("done, another mail after") << done << qint64(24) << true << false;
        QTest::newRow("done, another mail before") << done << qint64(24) << true << true;
        // Without a UID the news cannot be tied to a mail, so it must not be credited to 22.
        QTest::newRow("done, another mail without its uid") << done << qint64(24) << false << false;
        QTest::newRow("done, the mail itself after") << done << qint64(22) << true << false;
        QTest::newRow("done, the mail itself before") << done << qint64(22) << true << true;
        QTest::newRow("trash, another mail after") << trash << qint64(24) << true << false;
        QTest::newRow("trash, the mail itself after") << trash << qint64(22) << true << false;
    }
    void actsOnlyOnTheAskedMail()
    {
        QFETCH(int, aktion);
        QFETCH(qint64, newsUid);
        QFETCH(bool, withUid);
        QFETCH(bool, beforeRows);
        FakeGmailState state = notesMailbox();
        state.faults.flagNews = {{newsUid, withUid, beforeRows}};
        FakeGmailServer server(state);
        const MailActionLog log(logPath());
        const auto entries = MailAktionen::ausfuehren(MailAktion(aktion), zugangFor(state), {22}, log,
                                                      transportsTo(server));
        // News of 22 itself would make this 2 if a repeated mail were taken for another one.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries[0].uid, 22);
        QVERIFY(entries[0].warUngelesen && entries[0].imEingang);
        QCOMPARE(entries[0].msgid, QStringLiteral("1790000000000000022"));
        QCOMPARE(logLines(log).size(), 1);
        const FakeGmailState after = server.state();
        QCOMPARE(mailOf(after, "Note 24"), mailOf(state, "Note 24"));
        if (MailAktion(aktion) == MailAktion::Erledigt)
            QVERIFY(mailOf(after, "Note 22").flags.contains(kSeen)
                    && !mailOf(after, "Note 22").labels.contains(kInbox));
        else
            QVERIFY(mailOf(after, "Note 22").inTrash);
    }

    // An empty list and a list of unknown UIDs both end with NotFound. In goneMailsAreLeftOut some
    // mails are found, and there the missing ones are passed over without an error.
    void nothingFoundTouchesNothing()
    {
        FakeGmailServer server(notesMailbox());
        const MailActionLog log(logPath());
        for (const QList<qint64>& uids : {QList<qint64>{}, QList<qint64>{98, 99}}) {
            const auto error = imapErrorOf([&] {
                MailAktionen::ausfuehren(MailAktion::Erledigt, zugangFor(server.state()), uids, log,
                                         transportsTo(server));
            });
            QCOMPARE(error.kind(), ImapError::Kind::NotFound);
        }
        // Not even an empty log is left behind, so the mails have to be looked up before the file
        // is created.
        QVERIFY(!QFile::exists(log.path()));
        QCOMPARE(server.state().mails, notesMailbox().mails);
    }

    void goneMailsAreLeftOut()
    {
        FakeGmailServer server(notesMailbox());
        const MailActionLog log(logPath());
        const auto entries = MailAktionen::ausfuehren(MailAktion::Erledigt, zugangFor(server.state()),
                                                      {21, 97, 24, 98, 25}, log, transportsTo(server));
        QCOMPARE(entries.size(), 3);
        QCOMPARE(logLines(log).size(), 3);
    }

    // One mail without an id stops the whole batch, even 21, which comes first and has one. The
    // ids therefore have to be checked for all mails before the first is logged or moved. Undo
    // from the Trash depends on this id, since the UID does not survive the move.
    void trashWithoutGmailIdChangesNothing()
    {
        FakeGmailState state = notesMailbox();
        state.mails[1].msgId.clear();
        FakeGmailServer server(state);
        const MailActionLog log(logPath());
        const auto error = imapErrorOf([&] {
            MailAktionen::ausfuehren(MailAktion::Papierkorb, zugangFor(state), {21, 22, 23}, log, transportsTo(server));
        });
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral(
                     "Google answered: Gmail did not give a mail’s id, so Undo would not work. Nothing changed."));
        QVERIFY(!QFile::exists(log.path()));
        QCOMPARE(server.state().mails, state.mails);
    }

    // Trash undo has to find the mail by its Gmail id, move it back and then repair its labels.
    // Mail 23 was in the Inbox and 26 was not, so the two end differently.
    void trashAndUndo()
    {
        FakeGmailServer server(notesMailbox());
        const MailActionLog log(logPath());
        const MailZugang zugang = zugangFor(server.state());
        const auto entries = MailAktionen::ausfuehren(MailAktion::Papierkorb, zugang, {23, 26}, log,
                                                      transportsTo(server));
        QCOMPARE(entries.size(), 2);
        QVERIFY(mailOf(server.state(), "Note 23").inTrash);
        QVERIFY(mailOf(server.state(), "Archived").inTrash);
        // Meanwhile a label went missing; the undo brings back user labels only.
        server.update([](FakeGmailState& state) {
            for (FakeGmailMail& mail : state.mails)
                mail.labels.removeAll(QStringLiteral("Reisen"));
        });
        // IMAP gives a moved mail a new UID, so the caller has to go on with the returned one.
        const qint64 newUid = MailAktionen::zurueckholen(entries[0], zugang, log, transportsTo(server));
        QVERIFY(newUid != 23);
        const FakeGmailMail back = mailOf(server.state(), "Note 23");
        QCOMPARE(back.uid, newUid);
        QVERIFY(!back.inTrash);
        QVERIFY(back.labels.contains(kInbox));
        QVERIFY(back.labels.contains(QStringLiteral("Reisen")));

        // Not in the Inbox before: the move to INBOX is taken back.
        const qint64 archivedUid = MailAktionen::zurueckholen(entries[1], zugang, log, transportsTo(server));
        const FakeGmailMail archived = mailOf(server.state(), "Archived");
        QCOMPARE(archived.uid, archivedUid);
        QCOMPARE(archived.labels, QStringList{QStringLiteral("Reisen")});

        // A second undo finds the mail outside the Trash: no move, labels already there.
        const auto movesBefore = countOf(server.state().commands, "MOVE");
        // The entry still names UID 26 from before the trash; the mail's present UID is what comes
        // back.
        QCOMPARE(MailAktionen::zurueckholen(entries[1], zugang, log, transportsTo(server)), archivedUid);
        QCOMPARE(countOf(server.state().commands, "MOVE"), movesBefore);
        // Two lines from the trash action and one from each of the three undo calls; the undo that
        // moved nothing is logged as well.
        QCOMPARE(logLines(log).size(), 5);
    }

    // With the Trash hidden the move has no target. The first mail's line is already in the log by
    // then, so a second line with the same id marks it aborted, and mail 22 is not tried.
    void trashHiddenAbortsFirstMail()
    {
        FakeGmailState state = notesMailbox();
        state.showTrash = false;
        FakeGmailServer server(state);
        const MailActionLog log(logPath());
        const auto error = imapErrorOf([&] {
            MailAktionen::ausfuehren(MailAktion::Papierkorb, zugangFor(state), {21, 22}, log, transportsTo(server));
        });
        QCOMPARE(error.kind(), ImapError::Kind::NoTrash);
        const auto lines = logLines(log);
        QCOMPARE(lines.size(), 2);
        QVERIFY(!lines[0].contains("abgebrochen"));
        // Keys are written in alphabetical order, which puts abgebrochen first and makes a prefix
        // check enough.
        QVERIFY(lines[1].startsWith("{\"abgebrochen\":true,\"aktion\":\"papierkorb\""));
        QCOMPARE(log.entries().size(), 1);
        QCOMPARE(log.entries().first().abgebrochen, true);
        QCOMPARE(server.state().mails, state.mails);
    }

    // A failure midway keeps what is already done: 21 and 22 stay changed, 23 is marked aborted,
    // 24 and 25 are neither logged nor touched.
    void failureAtThirdOfFive()
    {
        FakeGmailState state = notesMailbox();
        // Each mail takes two STOREs: 1 and 2 go to mail 21, 3 and 4 to 22, so the fifth opens
        // mail 23.
        state.faults.noOnStore = 5; // the first STORE of the third mail
        FakeGmailServer server(state);
        const MailActionLog log(logPath());
        const auto error = imapErrorOf([&] {
            MailAktionen::ausfuehren(MailAktion::Erledigt, zugangFor(state), {21, 22, 23, 24, 25}, log,
                                     transportsTo(server));
        });
        QCOMPARE(error.kind(), ImapError::Kind::Rejected);
        const QList<MailActionEntry> logged = log.entries();
        QCOMPARE(logged.size(), 3);
        QCOMPARE(logged[0].uid, 23);
        QCOMPARE(logged[0].abgebrochen, true);
        QVERIFY(!logged[1].abgebrochen && !logged[2].abgebrochen);
        QCOMPARE(logLines(log).size(), 4);
        const FakeGmailState after = server.state();
        for (const QByteArray& changed : {QByteArray("Note 21"), QByteArray("Note 22")})
            QVERIFY(mailOf(after, changed).flags.contains(kSeen));
        for (const QByteArray& untouched : {QByteArray("Note 23"), QByteArray("Note 24"), QByteArray("Note 25")})
            QCOMPARE(mailOf(after, untouched), mailOf(state, untouched));
    }

    // An OK from the server is not taken as proof: the mail itself has to show the change, or the
    // entry is marked aborted and the batch stops.
    void unconfirmedChangeIsAborted()
    {
        FakeGmailState state = notesMailbox();
        state.faults.storesNotApplied = true; // OK to every STORE, nothing changes
        FakeGmailServer server(state);
        const MailActionLog log(logPath());
        const auto error = imapErrorOf([&] {
            MailAktionen::ausfuehren(MailAktion::Erledigt, zugangFor(state), {21, 22}, log, transportsTo(server));
        });
        QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Google answered: Gmail did not confirm the change."));
        QCOMPARE(logLines(log).size(), 2);
        QCOMPARE(log.entries().first().uid, 21);
        QCOMPARE(log.entries().first().abgebrochen, true);
        QCOMPARE(countOf(server.state().commands, "STORE"), 2); // the second mail is not touched
    }

    // An entry belongs to the account it was made under, since a UID means nothing in another one.
    // The refusal comes before connecting, so the login count stands still and no line is added.
    void undoRefusesAnotherAccount()
    {
        FakeGmailServer server(notesMailbox());
        const MailActionLog log(logPath());
        const auto entries = MailAktionen::ausfuehren(MailAktion::Erledigt, zugangFor(server.state()), {21}, log,
                                                      transportsTo(server));
        const int logins = server.state().logins;
        const auto error = imapErrorOf([&] {
            MailAktionen::zurueckholen(entries.first(), zugangFor(server.state(), QStringLiteral("arbeit")), log,
                                       transportsTo(server));
        });
        QCOMPARE(error.kind(), ImapError::Kind::Blocked);
        QCOMPARE(server.state().logins, logins); // no connection made
        QCOMPARE(logLines(log).size(), 1);
    }

    // A UID alone does not prove identity. Undo compares the mail's Gmail id with the one in the
    // entry and gives up before the first STORE if they differ.
    void undoChecksTheMailBehindTheUid()
    {
        FakeGmailServer server(notesMailbox());
        const MailActionLog log(logPath());
        const MailZugang zugang = zugangFor(server.state());
        const auto entries = MailAktionen::ausfuehren(MailAktion::Erledigt, zugang, {21}, log, transportsTo(server));
        // The UID now names another mail (the mailbox was rebuilt).
        server.update([](FakeGmailState& state) { state.mails[0].msgId = QStringLiteral("42"); });
        const FakeGmailState before = server.state();
        QCOMPARE(
            imapErrorOf([&] { MailAktionen::zurueckholen(entries.first(), zugang, log, transportsTo(server)); }).kind(),
            ImapError::Kind::NotFound);
        QCOMPARE(server.state().mails, before.mails);
        // A STORE without effect would leave the mails equal, so the commands are counted too.
        QCOMPARE(countOf(server.state().commands, "STORE"), countOf(before.commands, "STORE"));
        QCOMPARE(logLines(log).size(), 1);
    }

    // Without a msgid a trashed mail cannot be found again, as its UID was lost with the move, so
    // undo refuses before logging in.
    void trashUndoWithoutIdNeedsNoConnection()
    {
        FakeGmailServer server(notesMailbox());
        MailActionEntry entry;
        entry.konto = QStringLiteral("privat");
        entry.aktion = MailAktion::Papierkorb;
        entry.uid = 21;
        const MailActionLog log(logPath());
        QCOMPARE(imapErrorOf([&] {
                     MailAktionen::zurueckholen(entry, zugangFor(server.state()), log, transportsTo(server));
                 }).kind(),
                 ImapError::Kind::NotFound);
        QCOMPARE(server.state().logins, 0);
    }

    // The log line comes before the change it describes: a change that could not be logged could
    // not be undone, so the mails stay as they are.
    void unwritableLogStopsBeforeAnyChange()
    {
        FakeGmailServer server(notesMailbox());
        // A plain file stands where the log's folder would be, so creating the log fails whatever
        // rights the test runs with.
        const QString blocker = tavrin::test::homeDir() + QStringLiteral("/not-a-folder");
        tavrin::test::writeFile(blocker, "x");
        const MailActionLog log(blocker + QStringLiteral("/sort.actions.jsonl"));
        QVERIFY_THROWS_EXCEPTION(MailFileError,
                                 MailAktionen::ausfuehren(MailAktion::Erledigt, zugangFor(server.state()), {21, 22},
                                                          log, transportsTo(server)));
        QCOMPARE(server.state().mails, notesMailbox().mails);
        // The connection was already open when the log failed, and it still has to be closed with
        // a LOGOUT.
        QVERIFY(server.state().commands.last().endsWith("LOGOUT"));
    }

    // A bad line is skipped by itself and does not spoil its neighbours. Of the seven lines with
    // text, three drop out (no JSON, no labels, unknown action) and the two for A merge, which
    // leaves E, B and A, newest first.
    void readsTheLog()
    {
        const QString path = logPath();
        const QByteArray a =
            R"({"aktion":"erledigt","id":"A","imEingang":true,"konto":"privat","labels":["\\Inbox"],"uid":1,"warUngelesen":true,"zeit":"2026-03-05T14:07:09Z"})";
        const QByteArray b =
            R"({"aktion":"papierkorb","gruppe":"G","id":"B","imEingang":false,"konto":"privat","labels":[],"msgid":"9","uid":2,"warUngelesen":false,"zeit":"yesterday"})";
        const QByteArray aUndone =
            R"({"aktion":"erledigt","id":"A","imEingang":true,"konto":"privat","labels":["\\Inbox"],"uid":1,"warUngelesen":true,"zeit":"2026-03-05T14:07:09Z","zurueck":true,"extra":1})";
        const QByteArray noLabels =
            R"({"aktion":"erledigt","id":"C","imEingang":true,"konto":"privat","uid":3,"warUngelesen":true,"zeit":"2026-03-05T14:07:09Z"})";
        const QByteArray unknownAction =
            R"({"aktion":"weg","id":"D","imEingang":true,"konto":"privat","labels":[],"uid":4,"warUngelesen":true,"zeit":"2026-03-05T14:07:09Z"})";
        const QByteArray nullMsgid =
            R"({"aktion":"erledigt","id":"E","imEingang":true,"konto":"privat","labels":[],"msgid":null,"uid":5,"warUngelesen":true,"zeit":"2026-03-05T14:07:09Z"})";
        tavrin::test::writeFile(path,
                                a + "\n\n" + b + "\nnot json\n" + noLabels + "\n" + aUndone + "\n" + unknownAction
                                    + "\n" + nullMsgid + "\n");
        const QList<MailActionEntry> entries = MailActionLog(path).entries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].id, QStringLiteral("E"));
        QVERIFY(!entries[0].msgid);
        QCOMPARE(entries[1].id, QStringLiteral("B"));
        QCOMPARE(entries[1].gruppe, QStringLiteral("G"));
        // An unreadable time leaves datum() empty but does not drop the entry.
        QVERIFY(!entries[1].datum());
        QCOMPARE(entries[2].id, QStringLiteral("A"));
        QCOMPARE(entries[2].zurueck, true); // the later line, at the first line's place
        QCOMPARE(*entries[2].datum(), QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9), Qt::UTC));
        // Neither the folder nor the file exists, which reads as an empty log and not as an error.
        QVERIFY(MailActionLog(tavrin::test::homeDir() + QStringLiteral("/missing/x.jsonl")).entries().isEmpty());
    }

    // Pins the exact bytes: keys in alphabetical order, no spaces, false values written out, and
    // unset fields such as gruppe and msgid left out.
    void writesSortedCompactLines()
    {
        const MailActionLog log(logPath());
        MailActionEntry entry;
        entry.id = QStringLiteral("ID");
        entry.zeit = QStringLiteral("2026-03-05T14:07:09Z");
        entry.konto = QStringLiteral("privat");
        entry.uid = 7;
        entry.labels = {kInbox};
        entry.abgebrochen = true;
        log.append(entry);
        QCOMPARE(
            logLines(log),
            QList<QByteArray>{
                R"({"abgebrochen":true,"aktion":"erledigt","id":"ID","imEingang":false,"konto":"privat","labels":["\\Inbox"],"uid":7,"warUngelesen":false,"zeit":"2026-03-05T14:07:09Z"})"});
        QCOMPARE(log.entries(), QList<MailActionEntry>{entry});
    }
};

TAVRIN_TEST(MailAktionenTest)
#include "MailAktionenTest.moc"
