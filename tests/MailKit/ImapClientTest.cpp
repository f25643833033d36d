/*
 * Tests ImapClient along two paths. Some tests let it talk to a FakeGmailServer and compare the
 * rows and errors it returns with the commands and mails in server.state(). The framing tests give
 * it a ScriptedTransport, which plays back fixed chunks and notes what was sent. Expected texts
 * carry the client's tags: LOGIN takes B1 and later commands count on from there, so a command
 * more or fewer in the client shifts the numbers compared here. Where LOGOUT is expected among the
 * commands, logout() runs before the state is read.
 */
#include "MailKit/ImapClient.h"
#include "MailKit/ImapAssembler.h"
#include "MailKit/ImapConnectionError.h"
#include "MailKit/ImapError.h"
#include "MailKit/ImapNetworkTransport.h"
#include "common/Cancelled.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;
using namespace std::chrono_literals;

namespace {

// Tests refer to these mails by position as well as by uid: mails[0] is 11 and mails[3] is 14.
// Mails 11 and 13 share thread 501. Mail 13 is sent and already seen, so the Inbox holds the three
// unread mails 11, 12 and 14. A mail inserted in between would break the positions, and a new one
// in the Inbox the counts.
FakeGmailState mixedMailbox()
{
    FakeGmailState state;
    state.userLabels = {QStringLiteral("Reisen")};
    state.mails = {
        FakeGmailMail::make(11, "Ann <ann@example.org>", "Lunch on Friday?", QStringLiteral("501")),
        FakeGmailMail::make(12, "=?utf-8?Q?J=C3=BCrgen?= <juergen@example.net>", "=?utf-8?B?R3LDvMOfZQ==?= aus Köln",
                            QStringLiteral("502")),
        FakeGmailMail::make(13, "Owner <owner@example.org>", "Re: Lunch on Friday?", QStringLiteral("501"),
                            {QStringLiteral("\\Sent")}, true),
        FakeGmailMail::make(14, "Shop <news@shop.example.com>", "50% off", QStringLiteral("503"),
                            {QStringLiteral("\\Inbox"), QStringLiteral("Reisen")}),
    };
    // The category keeps mail 14 out of a search with -category:promotions although it is unread
    // and in the Inbox.
    state.mails[3].category = QStringLiteral("promotions");
    // A multipart of a plain text and a PDF. The PDF comes last, where the header test looks for
    // its disposition, written here in capitals and expected in lower case.
    state.mails[3].bodyStructure =
        "((\"TEXT\" \"PLAIN\" (\"CHARSET\" \"utf-8\") NIL NIL \"7BIT\" 5 1 NIL NIL NIL)"
        "(\"APPLICATION\" \"PDF\" (\"NAME\" \"a.pdf\") NIL NIL \"BASE64\" 8 NIL "
        "(\"ATTACHMENT\" (\"FILENAME\" \"a.pdf\")) NIL) \"MIXED\" (\"BOUNDARY\" \"b\") NIL NIL)";
    return state;
}

// A session reading All Mail.
std::unique_ptr<ImapClient> readerOn(const FakeGmailServer& server)
{
    // Opening uses up the tags B1 to B3, LOGIN and two commands for All Mail, so the first command
    // a test sends on this client is B4.
    auto client = std::make_unique<ImapClient>(transportTo(server), ImapMode::nurLesen());
    client->connect(zugangFor(server.state()));
    client->alleOeffnen();
    return client;
}

// The commands the server received, without the LOGIN line (it holds the password).
QList<QByteArray> commandsAfterLogin(const FakeGmailServer& server)
{
    QList<QByteArray> commands = server.state().commands;
    // Without the LOGIN line the positions shift by one against the tags: index 0 holds B2 and
    // index 2 holds B4.
    commands.removeIf([](const QByteArray& c) { return c.contains(" LOGIN "); });
    return commands;
}

// The fake server's answer word (OK, NO, BAD) to each raw line, sent past the client's guard
// on a session logged in with All Mail selected for writing.
QList<QByteArray> rawAnswers(const FakeGmailServer& server, const QList<QByteArray>& lines)
{
    const auto transport = transportTo(server);
    transport->open({});
    ImapAssembler assembler;
    // Sends one tagged line and returns the word after the tag in its answer. An empty line sends
    // nothing and takes the first line received, which suits the greeting: "* OK ..." with the tag
    // "*" gives "OK".
    const auto answerTo = [&](const QByteArray& tag, const QByteArray& line) {
        if (!line.isEmpty())
            transport->send(tag + ' ' + line + "\r\n", {});
        while (true) {
            // Lines already assembled are used up before more bytes are read. Untagged lines such
            // as FETCH rows are skipped until one starts with the tag and a space; the space keeps
            // "b1" from matching "b10".
            while (const auto received = assembler.next())
                if (line.isEmpty() || received->startsWith(QByteArray(tag + ' ')))
                    return received->mid(tag.size() + 1).split(' ').first();
            assembler.feed(transport->receive({}));
        }
    };
    const FakeGmailState state = server.state();
    answerTo("*", {}); // the greeting
    answerTo("a1", "LOGIN " + state.user.toUtf8() + " \"" + state.password.toUtf8() + '"');
    answerTo("a2", "SELECT \"[Gmail]/All Mail\"");
    QList<QByteArray> answers;
    // The number of answers so far makes the tag, so the lines go out as b0, b1 and so on, each
    // only after the one before was answered.
    for (const QByteArray& line : lines)
        answers.append(answerTo("b" + QByteArray::number(answers.size()), line));
    transport->close();
    return answers;
}

// A transport that plays back server bytes and records what was sent, for the exact framing
// cases a real server does not produce on demand.
// With `reads`, it notes in `sent` where each chunk was read: "<read>".
class ScriptedTransport final : public ImapTransport {
public:
    // The client takes ownership of the transport, so the notes go into a list of the test's own.
    // That list must outlive the client, which is why tests declare it first.
    explicit ScriptedTransport(QList<QByteArray> chunks, QList<QByteArray>* sent, bool reads = false)
        : m_chunks(std::move(chunks)), m_sent(sent), m_reads(reads)
    {
    }
    void open(std::stop_token) override {}
    void send(const QByteArray& data, std::stop_token) override { m_sent->append(data); }
    QByteArray receive(std::stop_token) override
    {
        // An exhausted script acts like a server that has hung up. A client that reads more often
        // than a test expects gets a Closed error instead of waiting.
        if (m_chunks.isEmpty())
            throw ImapError::closed();
        if (m_reads)
            m_sent->append("<read>");
        // One call gives one chunk, whatever it holds: several lines, or a part of one.
        return m_chunks.takeFirst();
    }
    void close() noexcept override { m_sent->append("<closed>"); }

private:
    QList<QByteArray> m_chunks;
    QList<QByteArray>* m_sent;
    bool m_reads;
};

} // namespace

class ImapClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void logsInListsAndLogsOut()
    {
        FakeGmailServer server(mixedMailbox());
        ImapClient client(transportTo(server), ImapMode::nurLesen());
        client.connect(zugangFor(server.state()));
        const auto mailboxes = client.list();
        const auto all = std::find_if(mailboxes.begin(), mailboxes.end(),
                                      [](const ImapMailbox& m) { return m.isAll(); });
        QVERIFY(all != mailboxes.end());
        QCOMPARE(all->path, QStringLiteral("[Gmail]/All Mail"));
        QVERIFY(std::any_of(mailboxes.begin(), mailboxes.end(), [](const ImapMailbox& m) { return m.isTrash(); }));
        // Messages and unseen are both 3: mails 11, 12 and 14. The sent mail 13 is not in the
        // Inbox.
        QCOMPARE(client.status(QStringLiteral("INBOX")), (std::pair<qint64, qint64>(3, 3)));
        // LOGOUT is one of the four commands checked below, so the session has to end before they
        // are read.
        client.logout();
        const QList<QByteArray> commands = server.state().commands;
        QCOMPARE(commands.size(), 4);
        QVERIFY(commands[0].startsWith("B1 LOGIN "));
        QCOMPARE(commands[1], QByteArray("B2 LIST \"\" \"*\""));
        QCOMPARE(commands[2], QByteArray("B3 STATUS \"INBOX\" (MESSAGES UNSEEN)"));
        QCOMPARE(commands[3], QByteArray("B4 LOGOUT"));
        QCOMPARE(server.state().logins, 1);
    }

    void refusedLoginIsAuthFailed()
    {
        FakeGmailServer server(mixedMailbox());
        ImapClient client(transportTo(server), ImapMode::nurLesen());
        MailZugang zugang = zugangFor(server.state());
        zugang.pass = QStringLiteral("wrong");
        QCOMPARE(imapErrorOf([&] { client.connect(zugang); }).kind(), ImapError::Kind::AuthFailed);
        // The connection still stands after a refused login, so the client says goodbye with the
        // next tag, B2. When the connection never opened, failedOpenSendsNoLogout expects no
        // LOGOUT.
        client.logout();
        QCOMPARE(commandsAfterLogin(server), QList<QByteArray>{"B2 LOGOUT"});
        QCOMPARE(server.state().logins, 0);
    }

    void searchesAndFetchesHeaders()
    {
        FakeGmailServer server(mixedMailbox());
        const auto reader = readerOn(server);
        ImapClient& client = *reader;
        // Mail 13 is missing because it is sent and seen, mail 14 because of its category.
        const QList<qint64> unread = client.treffer(QStringLiteral("in:inbox is:unread -category:promotions"));
        QCOMPARE(unread, (QList<qint64>{11, 12}));
        // The word is found in the decoded subject of mail 12. It has four letters but five bytes
        // in UTF-8, and the literal has to announce the bytes: {5}.
        QCOMPARE(client.treffer(QStringLiteral("Köln")), QList<qint64>{12});
        using Kind = ImapClient::Item::Kind;
        const auto rows = client.fetch(unread + QList<qint64>{14},
                                       {ImapClient::Item::of(Kind::Uid), ImapClient::Item::of(Kind::Flags),
                                        ImapClient::Item::of(Kind::Envelope), ImapClient::Item::of(Kind::InternalDate),
                                        ImapClient::Item::of(Kind::Labels), ImapClient::Item::of(Kind::Thread),
                                        ImapClient::Item::of(Kind::MsgId), ImapClient::Item::of(Kind::Structure),
                                        ImapClient::Item::headers({QStringLiteral("List-Id")})},
                                       100);
        client.logout();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].uid, 11);
        QCOMPARE(rows[0].envelope->subject, QStringLiteral("Lunch on Friday?"));
        QCOMPARE(rows[0].envelope->from.first().address, QStringLiteral("ann@example.org"));
        QCOMPARE(rows[0].thread, QStringLiteral("501"));
        QCOMPARE(rows[0].internalDate, QDateTime(QDate(2024, 3, 5), QTime(9, 3), Qt::UTC));
        QCOMPARE(rows[0].headers.trimmed(), QStringLiteral("List-Id: <news.example.com>"));
        // The subject mixes an encoded word with plain UTF-8 text, and both parts must come out as
        // one readable string.
        QCOMPARE(rows[1].envelope->subject, QString::fromUtf8("Grüße aus Köln"));
        QCOMPARE(rows[1].envelope->from.first().name, QString::fromUtf8("Jürgen"));
        QCOMPARE(rows[2].labels, (QStringList{QStringLiteral("\\Inbox"), QStringLiteral("Reisen")}));
        QCOMPARE(rows[2].body->childNodes.last()->disposition, QStringLiteral("attachment"));
        QVERIFY(rows[2].flags.isEmpty());

        const QList<QByteArray> commands = commandsAfterLogin(server);
        QVERIFY(commands.contains("B4 UID SEARCH X-GM-RAW \"in:inbox is:unread -category:promotions\""));
        // Non-ASCII goes as a literal after CHARSET, sent after the server's continuation.
        QVERIFY(commands.contains("B5 UID SEARCH CHARSET UTF-8 X-GM-RAW {5}\r\nK\xc3\xb6ln"));
        // Reading headers must not mark a mail as read; a fetch without peeking would set the flag
        // on the server.
        QVERIFY(!server.state().mails[0].flags.contains(QStringLiteral("\\Seen"))); // peeks only
    }

    void groupNamesAreNoAddresses()
    {
        FakeGmailState state = mixedMailbox();
        FakeGmailMail& mail = state.mails[0];
        // Replaces the To line with an empty group and adds a Cc line with a group of two members
        // and a single address after it. The comma inside the quoted "Bo, B." must not split the
        // name.
        mail.raw.replace("To: Owner <owner@example.org>\r\n",
                         "To: undisclosed-recipients:;\r\n"
                         "Cc: Team: Ann <ann@example.org>, \"Bo, B.\" <bo@example.net>;, carl@example.com\r\n");
        FakeGmailServer server(state);
        const auto reader = readerOn(server);
        const auto rows = reader->fetch({11}, {ImapClient::Item::of(ImapClient::Item::Kind::Envelope)}, 10);
        reader->logout();
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].envelope);
        // The group name "undisclosed-recipients" has no members, so it must yield no address at
        // all, not one with an empty mailbox.
        QVERIFY(rows[0].envelope->to.isEmpty());
        // The members of "Team" are listed like ordinary recipients and the group name is gone. An
        // address without a display name gets an empty one.
        QCOMPARE(rows[0].envelope->cc,
                 (QList<ImapAddress>{{QStringLiteral("Ann"), QStringLiteral("ann@example.org")},
                                     {QStringLiteral("Bo, B."), QStringLiteral("bo@example.net")},
                                     {QString(), QStringLiteral("carl@example.com")}}));
    }

    void fetchesAThread()
    {
        FakeGmailServer server(mixedMailbox());
        const auto reader = readerOn(server);
        ImapClient& client = *reader;
        const QList<qint64> thread = client.sucheNachFaden(QStringLiteral("501"));
        QCOMPARE(thread, (QList<qint64>{11, 13}));
        // Asks for the first 20 bytes of each mail only. The second row is mail 13, which is
        // mails[2] on the server.
        const auto rows = client.fetch(thread, {ImapClient::Item::source(20)}, 50);
        QCOMPARE(client.sucheNachId(QStringLiteral("1790000000000000014")), QList<qint64>{14});
        client.logout();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(*rows[1].source, server.state().mails[2].raw.left(20));
    }

    void fetchGoesInPieces()
    {
        FakeGmailServer server(mixedMailbox());
        const auto reader = readerOn(server);
        ImapClient& client = *reader;
        QList<qint64> uids;
        for (qint64 uid = 1; uid <= 1201; ++uid)
            uids.append(uid);
        // 1201 uids in pieces of 500 make three commands, ending at uid 500, 1000 and 1201. Only
        // four of the uids exist, so four rows come back, and the missing ones are no error.
        QCOMPARE(client.fetch(uids, {ImapClient::Item::of(ImapClient::Item::Kind::Flags)}, 500).size(), 4);
        // An empty list must send nothing. The count of three FETCH commands below covers this
        // call too.
        QVERIFY(client.fetch({}, {ImapClient::Item::of(ImapClient::Item::Kind::Flags)}, 500).isEmpty());
        client.logout();
        const auto commands = commandsAfterLogin(server);
        QCOMPARE(countOf(commands, "FETCH"), 3);
        QVERIFY(commands[2].startsWith("B4 UID FETCH 1,2,3,"));
        QVERIFY(commands[2].endsWith(",500 (FLAGS)"));
        QVERIFY(commands[4].startsWith("B6 UID FETCH 1001,1002,"));
        QVERIFY(commands[4].endsWith(",1201 (FLAGS)"));
    }

    void stoppedFetchSendsNothingMore()
    {
        FakeGmailServer server(mixedMailbox());
        std::stop_source stop;
        ImapClient client(transportTo(server), ImapMode::nurLesen(), stop.get_token());
        client.connect(zugangFor(server.state()));
        client.alleOeffnen();
        // The stop comes after the mailbox is open, so the fetch is the first call to notice it,
        // and it must do so before sending its command.
        stop.request_stop();
        QVERIFY_THROWS_EXCEPTION(Cancelled,
                                 client.fetch({11}, {ImapClient::Item::of(ImapClient::Item::Kind::Flags)}, 10));
        // Logging out has to work although the stop is still requested; otherwise a cancelled
        // session would be left without its LOGOUT.
        client.logout();
        QCOMPARE(countOf(commandsAfterLogin(server), "FETCH"), 0);
        QVERIFY(commandsAfterLogin(server).last().endsWith("LOGOUT"));
    }

    void sortingStoresInPieces()
    {
        FakeGmailState state = mixedMailbox();
        // Uids 100 to 1099 are a thousand mails, two full pieces of 500. Mails 11 to 14 stay out
        // of the list, to show that others are left alone.
        for (qint64 uid = 100; uid < 1100; ++uid)
            state.mails.append(FakeGmailMail::make(uid, "n@news.example.com", "Weekly", QString::number(uid)));
        FakeGmailServer server(state);
        ImapClient client(transportTo(server), ImapMode::sort(SortierModus::Einsortieren));
        client.connect(zugangFor(state));
        client.alleSchreibbarOeffnen();
        QList<qint64> uids;
        for (qint64 uid = 100; uid < 1100; ++uid)
            uids.append(uid);
        client.labelAnlegen(QStringLiteral("Automatisch/Newsletter"));
        client.store(uids, QStringLiteral("+X-GM-LABELS"), {QStringLiteral("Automatisch/Newsletter")});
        // The new label is added before the Inbox label goes, so a mail never stands without both.
        // Two calls of two pieces each make the four STORE commands counted below.
        client.store(uids, QStringLiteral("-X-GM-LABELS"), {QStringLiteral("\\Inbox")});
        client.logout();
        const FakeGmailState after = server.state();
        QCOMPARE(countOf(after.commands, "STORE"), 4);
        QVERIFY(after.userLabels.contains(QStringLiteral("Automatisch/Newsletter")));
        for (const FakeGmailMail& m : after.mails) {
            // Checks both directions: the thousand mails have the new label and have left the
            // Inbox, and the first four did not get it.
            const bool sorted = m.uid >= 100;
            QCOMPARE(m.labels.contains(QStringLiteral("Automatisch/Newsletter")), sorted);
            if (sorted)
                QVERIFY(!m.labels.contains(QStringLiteral("\\Inbox")));
        }
        QCOMPARE(after.mails[0].labels, QStringList{QStringLiteral("\\Inbox")});
    }

    void actionModeStoresOneMailAtATime()
    {
        FakeGmailServer server(mixedMailbox());
        ImapClient client(transportTo(server), ImapMode::aktionen(AktionsModus::Erledigt));
        client.connect(zugangFor(server.state()));
        client.aktionOeffnen(false);
        // Two uids in one STORE are refused in this mode by the client itself. The error names the
        // command as its detail, and the server counts just the single STORE that follows.
        const ImapError refused = imapErrorOf([&] {
            client.store({11, 12}, QStringLiteral("+FLAGS"), {QStringLiteral("\\Seen")});
        });
        QCOMPARE(refused.kind(), ImapError::Kind::Blocked);
        QCOMPARE(refused.detail(), QStringLiteral("UID STORE"));
        client.store({11}, QStringLiteral("+FLAGS"), {QStringLiteral("\\Seen")});
        client.logout();
        QCOMPARE(countOf(server.state().commands, "STORE"), 1);
        QVERIFY(server.state().mails[0].flags.contains(QStringLiteral("\\Seen")));
        QVERIFY(!server.state().mails[1].flags.contains(QStringLiteral("\\Seen")));
    }

    void secondStoreRefusedChangesNothingMore()
    {
        FakeGmailState state = mixedMailbox();
        // Uids 100 to 609 are 510 mails, so the STORE goes out as pieces of 500 and 10, and the
        // server refuses the second.
        for (qint64 uid = 100; uid < 610; ++uid)
            state.mails.append(FakeGmailMail::make(uid, "n@news.example.com", "Weekly", QString::number(uid)));
        state.faults.noOnStore = 2;
        FakeGmailServer server(state);
        ImapClient client(transportTo(server), ImapMode::sort(SortierModus::Einsortieren));
        client.connect(zugangFor(state));
        client.alleSchreibbarOeffnen();
        QList<qint64> uids;
        for (qint64 uid = 100; uid < 610; ++uid)
            uids.append(uid);
        const ImapError error = imapErrorOf(
            [&] { client.store(uids, QStringLiteral("+FLAGS"), {QStringLiteral("\\Seen")}); });
        client.logout();
        QCOMPARE(error.kind(), ImapError::Kind::Rejected);
        QCOMPARE(QString::fromUtf8(error.what()),
                 QStringLiteral("Google answered: NO [CANNOT] Something went wrong, please try again (Failure)"));
        // The first piece, uids 100 to 599, keeps its flag: a refused piece does not undo the one
        // before. Uids 600 to 609 are unchanged, and mail 13 was seen from the start.
        for (const FakeGmailMail& m : server.state().mails)
            QCOMPARE(m.flags.contains(QStringLiteral("\\Seen")), (m.uid >= 100 && m.uid < 600) || m.uid == 13);
    }

    void vanishedUidGivesNoRowAndStaysUntouched()
    {
        FakeGmailState state = mixedMailbox();
        // Mail 12 is still found by a search but is gone for the commands after it, as when
        // another client removes a mail in between.
        state.faults.vanishedUids = {12};
        FakeGmailServer server(state);
        ImapClient client(transportTo(server), ImapMode::aktionen(AktionsModus::Papierkorb));
        client.connect(zugangFor(state));
        client.aktionOeffnen(false);
        QCOMPARE(client.treffer(QStringLiteral("in:inbox")), (QList<qint64>{11, 12, 14}));
        const auto rows = client.fetch({11, 12, 14}, {ImapClient::Item::of(ImapClient::Item::Kind::MsgId)}, 10);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].uid, 11);
        QCOMPARE(rows[1].uid, 14);
        // Moving the vanished mail raises no error in the client and changes nothing on the
        // server, so a caller cannot tell from the call alone that nothing was moved.
        client.uidMove(12, QStringLiteral("[Gmail]/Trash"));
        client.logout();
        QCOMPARE(server.state().mails, state.mails);
    }

    void movesToTrashAndBack()
    {
        FakeGmailServer server(mixedMailbox());
        {
            // The block ends the first session and destroys its client before the second logs in
            // with another mode.
            ImapClient client(transportTo(server), ImapMode::aktionen(AktionsModus::Papierkorb));
            client.connect(zugangFor(server.state()));
            const auto trash = client.aktionOeffnen(false);
            QCOMPARE(trash, QStringLiteral("[Gmail]/Trash"));
            // In this mode the client refuses the Inbox as a target, before anything is sent; the
            // Trash path given by aktionOeffnen is accepted.
            QCOMPARE(imapErrorOf([&] { client.uidMove(14, QStringLiteral("INBOX")); }).detail(),
                     QStringLiteral("UID MOVE"));
            client.uidMove(14, *trash);
            client.logout();
        }
        QVERIFY(server.state().mails[3].inTrash);
        {
            ImapClient client(transportTo(server), ImapMode::aktionen(AktionsModus::PapierkorbZurueck));
            client.connect(zugangFor(server.state()));
            // With true the Trash is opened instead of All Mail, since a mail can only be moved
            // out of the mailbox that is selected.
            client.aktionOeffnen(true);
            // A uid holds only within one mailbox, so the mail is looked up again by its message
            // id and the uid found here is used for the way back.
            const QList<qint64> inTrash = client.sucheNachId(QStringLiteral("1790000000000000014"));
            QCOMPARE(inTrash.size(), 1);
            client.uidMove(inTrash.first(), QStringLiteral("INBOX"));
            client.logout();
        }
        const FakeGmailMail back = server.state().mails[3];
        QVERIFY(!back.inTrash);
        QVERIFY(back.labels.contains(QStringLiteral("\\Inbox")));
        // The user's own label must survive the trip to the Trash and back, not just the Inbox
        // label that the move sets.
        QVERIFY(back.labels.contains(QStringLiteral("Reisen")));
    }

    void missingSpecialFolders()
    {
        FakeGmailState state = mixedMailbox();
        // With All Mail hidden the three ways to open it fail alike. The reading client gets
        // NoAllMail even from the methods that open for writing, not Blocked.
        state.showAllMail = false;
        FakeGmailServer hidden(state);
        ImapClient reader(transportTo(hidden), ImapMode::nurLesen());
        reader.connect(zugangFor(state));
        QCOMPARE(imapErrorOf([&] { reader.alleOeffnen(); }).kind(), ImapError::Kind::NoAllMail);
        QCOMPARE(imapErrorOf([&] { reader.alleSchreibbarOeffnen(); }).kind(), ImapError::Kind::NoAllMail);
        QCOMPARE(imapErrorOf([&] { reader.aktionOeffnen(false); }).kind(), ImapError::Kind::NoAllMail);
        reader.logout();

        state.showAllMail = true;
        state.showTrash = false;
        FakeGmailServer noTrash(state);
        ImapClient client(transportTo(noTrash), ImapMode::aktionen(AktionsModus::PapierkorbZurueck));
        client.connect(zugangFor(state));
        QCOMPARE(imapErrorOf([&] { client.aktionOeffnen(true); }).kind(), ImapError::Kind::NoTrash);
        // The Trash is required only when it is to be opened. Opening All Mail works without it
        // and returns no path, and the client is still usable after the error before.
        QCOMPARE(client.aktionOeffnen(false), std::nullopt);
        client.logout();
    }

    void draftsOnlyInDraftMode()
    {
        FakeGmailServer server(mixedMailbox());
        ImapClient reader(transportTo(server), ImapMode::nurLesen());
        reader.connect(zugangFor(server.state()));
        // The guard refuses the draft in reading mode, and the server's count of zero APPEND
        // commands shows that it was stopped on the client's side.
        QCOMPARE(imapErrorOf([&] { reader.entwurfAblegen(QStringLiteral("[Gmail]/Drafts"), "x"); }).detail(),
                 QStringLiteral("APPEND"));
        reader.logout();
        QCOMPARE(countOf(server.state().commands, "APPEND"), 0);

        ImapClient writer(transportTo(server), ImapMode::entwurf());
        writer.connect(zugangFor(server.state()));
        writer.entwurfAblegen(QStringLiteral("[Gmail]/Drafts"), "Subject: Hi\r\n\r\nText\r\n");
        // The folder is known only while the draft is stored.
        const ImapCommand later{QStringLiteral("APPEND"),
                                {ImapArg::string(QStringLiteral("[Gmail]/Drafts")),
                                 ImapArg::makeList({ImapArg::atom(QStringLiteral("\\Draft"))}), ImapArg::literal("x")}};
        QCOMPARE(imapErrorOf([&] { writer.run(later); }).detail(), QStringLiteral("APPEND"));
        writer.logout();
        const auto appended = server.state().appended;
        QCOMPARE(appended.size(), 1);
        QCOMPARE(appended[0].folder, QStringLiteral("[Gmail]/Drafts"));
        // The client marks the stored draft as seen by itself, so it does not turn up as unread
        // mail.
        QCOMPARE(appended[0].flags, (QStringList{QStringLiteral("\\Draft"), QStringLiteral("\\Seen")}));
        QCOMPARE(appended[0].message, QByteArray("Subject: Hi\r\n\r\nText\r\n"));
    }

    void brokenConnectionsEndInClearErrors_data()
    {
        QTest::addColumn<QString>("stallOn");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("stallMidLiteral");
        QTest::addColumn<int>("kind");
        // The error kind must tell silence from a lost connection: a server that stops answering
        // gives Timeout, whether before or within the literal, and one that hangs up gives Closed.
        QTest::newRow("stalls after the command")
            << QStringLiteral("UID FETCH") << false << false << int(ImapError::Kind::Timeout);
        QTest::newRow("drops mid-literal") << QString() << true << false << int(ImapError::Kind::Closed);
        QTest::newRow("stalls mid-literal") << QString() << false << true << int(ImapError::Kind::Timeout);
    }
    void brokenConnectionsEndInClearErrors()
    {
        QFETCH(QString, stallOn);
        QFETCH(bool, drop);
        QFETCH(bool, stallMidLiteral);
        QFETCH(int, kind);
        FakeGmailState state = mixedMailbox();
        state.faults.stallOn = stallOn;
        state.faults.dropMidLiteral = drop;
        state.faults.stallMidLiteral = stallMidLiteral;
        FakeGmailServer server(state);
        ImapClient client(transportTo(server, 400ms), ImapMode::nurLesen());
        client.connect(zugangFor(state));
        client.alleOeffnen();
        // Asking for the source makes the server answer with a literal, which the two faults in
        // the middle of a literal need.
        const ImapError error = imapErrorOf([&] { client.fetch({11, 12}, {ImapClient::Item::source(1 << 20)}, 10); });
        // After the break the connection can no longer carry a proper goodbye, yet logout() must
        // return without throwing.
        client.logout();
        QCOMPARE(int(error.kind()), kind);
        QCOMPARE(server.state().mails, state.mails);
    }

    void framingOfOneCommand()
    {
        QList<QByteArray> sent;
        auto transport = std::make_unique<ScriptedTransport>(
            QList<QByteArray>{"* OK hi\r\n", "B1 OK logged in\r\n",
                              // an old tag, news of flags, an unreadable FETCH, a search and the
                              // completion
                              "B0 NO old\r\n* 1 FETCH (FLAGS ())\r\n* 2 FETCH (BODY[] NIL)\r\n* SEARCH 3 4\r\n"
                              "B2 OK\r\n",
                              "B3 OK no status line\r\n"},
            &sent);
        ImapClient client(std::move(transport), ImapMode::nurLesen());
        client.connect({QStringLiteral("privat"), QStringLiteral("u"), QStringLiteral("p")});
        // The old "B0 NO" must not be taken as a refusal of B2, and the search result comes
        // through although other news stands before it.
        QCOMPARE(client.treffer(QStringLiteral("x")), (QList<qint64>{3, 4}));
        // Counts the FETCH with BODY[] NIL. The one that only tells of flags is readable and does
        // not count, although it names no uid.
        QCOMPARE(client.unreadable(), 1);
        // B3 is answered OK, but without the STATUS line that carries the numbers. Success without
        // its data is an error, not a count of zero.
        QCOMPARE(imapErrorOf([&] { client.status(QStringLiteral("INBOX")); }).kind(), ImapError::Kind::Malformed);
        // Refused by the guard: no tag used, nothing sent.
        QCOMPARE(imapErrorOf([&] { client.run({QStringLiteral("EXPUNGE"), {}}); }).detail(), QStringLiteral("EXPUNGE"));
        // Refused by the encoding: the tag is used, nothing sent.
        QCOMPARE(imapErrorOf([&] {
                     client.run({QStringLiteral("NOOP"), {ImapArg::atom(QStringLiteral("a b"))}});
                 }).detail(),
                 QStringLiteral("value"));
        client.logout();
        // The gap from B3 to B5 is the tag spent on the NOOP that could not be encoded; the
        // blocked EXPUNGE spent none. The script has run out at LOGOUT, and the client still
        // closes the transport.
        QCOMPARE(sent,
                 (QList<QByteArray>{"B1 LOGIN \"u\" \"p\"\r\n", "B2 UID SEARCH X-GM-RAW \"x\"\r\n",
                                    "B3 STATUS \"INBOX\" (MESSAGES UNSEEN)\r\n", "B5 LOGOUT\r\n", "<closed>"}));
    }

    // A server also tells of mails nobody asked for (another client changed them) and may
    // answer for one mail twice; the rows are the UIDs asked for, one each.
    void fetchGivesOneRowPerAskedUid_data()
    {
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<QSet<QString>>("flags");
        // The proper row for uid 5: no flags and the Inbox label. Each case puts one more FETCH
        // before or after it, and the labels must come out unchanged.
        const QByteArray row = "* 2 FETCH (UID 5 FLAGS () X-GM-LABELS (\\Inbox))\r\n";
        QTest::newRow("another mail before") << "* 1 FETCH (UID 9 FLAGS (\\Seen))\r\n" + row << QSet<QString>();
        QTest::newRow("another mail after") << row + "* 7 FETCH (UID 9 FLAGS (\\Seen))\r\n" << QSet<QString>();
        QTest::newRow("another mail without its uid") << "* 1 FETCH (FLAGS (\\Seen))\r\n" + row << QSet<QString>();
        // The latest FLAGS win: news after the row adds \Seen, while news before it is replaced by
        // the row's empty list. News without labels must not wipe those already read.
        QTest::newRow("news of the mail after its row") << row + "* 2 FETCH (UID 5 FLAGS (\\Seen))\r\n"
                                                        << QSet<QString>{QStringLiteral("\\Seen")};
        QTest::newRow("news of the mail before its row")
            << "* 2 FETCH (FLAGS (\\Seen) UID 5)\r\n" + row << QSet<QString>();
    }
    void fetchGivesOneRowPerAskedUid()
    {
        QFETCH(QByteArray, answers);
        QFETCH(QSet<QString>, flags);
        QList<QByteArray> sent;
        ImapClient client(std::make_unique<ScriptedTransport>(
                              QList<QByteArray>{"* OK\r\n", "B1 OK\r\n", answers + "B2 OK\r\n"}, &sent),
                          ImapMode::nurLesen());
        client.connect({QStringLiteral("privat"), QStringLiteral("u"), QStringLiteral("p")});
        using Item = ImapClient::Item;
        const auto rows = client.fetch(
            {5}, {Item::of(Item::Kind::Uid), Item::of(Item::Kind::Flags), Item::of(Item::Kind::Labels)}, 10);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].uid, 5);
        QCOMPARE(rows[0].flags, flags);
        QCOMPARE(rows[0].labels, QStringList{QStringLiteral("\\Inbox")});
        // News about other mails, even without a uid, is valid and must not be counted as
        // unreadable.
        QCOMPARE(client.unreadable(), 0);
        QCOMPARE(sent.at(1), QByteArray("B2 UID FETCH 5 (UID FLAGS X-GM-LABELS)\r\n"));
    }

    // The next piece goes out before the answers to the one before are read, and a row of it
    // that comes early (a server may run the two at once) still counts.
    void fetchAsksForTheNextPieceFirst_data()
    {
        QTest::addColumn<QByteArray>("answers");
        QTest::newRow("one after the other")
            << QByteArray("* 1 FETCH (UID 7 FLAGS ())\r\nB2 OK\r\n* 2 FETCH (UID 8 FLAGS ())\r\nB3 OK\r\n");
        QTest::newRow("second piece's row first")
            << QByteArray("* 2 FETCH (UID 8 FLAGS ())\r\n* 1 FETCH (UID 7 FLAGS ())\r\nB2 OK\r\nB3 OK\r\n");
    }
    void fetchAsksForTheNextPieceFirst()
    {
        QFETCH(QByteArray, answers);
        QList<QByteArray> sent;
        // The greeting and the login's completion come in one chunk, so the client needs no second
        // read to log in. The next "<read>" in the notes is therefore the one for the fetches.
        ImapClient client(
            std::make_unique<ScriptedTransport>(QList<QByteArray>{"* OK\r\nB1 OK\r\n", answers}, &sent, true),
            ImapMode::nurLesen());
        client.connect({QStringLiteral("privat"), QStringLiteral("u"), QStringLiteral("p")});
        // A piece size of 1 turns the two uids into two commands.
        const auto rows = client.fetch({7, 8}, {ImapClient::Item::of(ImapClient::Item::Kind::Flags)}, 1);
        QCOMPARE(rows.size(), 2);
        // Compared as a set, since the rows may arrive in either order.
        QCOMPARE(QSet<qint64>({rows[0].uid, rows[1].uid}), (QSet<qint64>{7, 8}));
        // Both FETCH commands stand before the second "<read>". A client that waited for B2 before
        // sending B3 would have the read between them.
        QCOMPARE(sent,
                 (QList<QByteArray>{"<read>", "B1 LOGIN \"u\" \"p\"\r\n", "B2 UID FETCH 7 (FLAGS)\r\n",
                                    "B3 UID FETCH 8 (FLAGS)\r\n", "<read>"}));
    }

    // The fake server refuses what Gmail would not parse, so that a client typo fails a test.
    void fakeServerRefusesUnknownWords_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("answer");
        // The row answered OK lists the items this fake knows. The rows after it each break one of
        // them, by a misspelling, an empty list or an unknown part.
        QTest::newRow("fetch items") << QByteArray(
            "UID FETCH 11 (UID FLAGS ENVELOPE INTERNALDATE X-GM-LABELS X-GM-THRID X-GM-MSGID BODYSTRUCTURE "
            "RFC822.SIZE BODY.PEEK[HEADER.FIELDS (LIST-ID X-A)] BODY.PEEK[]<0.10>)")
                                     << QByteArray("OK");
        QTest::newRow("fetch item misspelt") << QByteArray("UID FETCH 11 (UID FLAG)") << QByteArray("BAD");
        QTest::newRow("fetch of no header field")
            << QByteArray("UID FETCH 11 (BODY.PEEK[HEADER.FIELDS ()])") << QByteArray("BAD");
        QTest::newRow("fetch of a body part") << QByteArray("UID FETCH 11 (BODY.PEEK[TEXT])") << QByteArray("BAD");
        QTest::newRow("fetch of nothing") << QByteArray("UID FETCH 11 ()") << QByteArray("BAD");
        QTest::newRow("search keys") << QByteArray("UID SEARCH X-GM-THRID 501") << QByteArray("OK");
        QTest::newRow("search key misspelt") << QByteArray("UID SEARCH X-GM-RAWW \"in:inbox\"") << QByteArray("BAD");
        // UNSEEN and ALL are valid search keys in IMAP, but this fake answers BAD to them; it
        // knows fewer words than the protocol.
        QTest::newRow("search key of IMAP itself") << QByteArray("UID SEARCH UNSEEN ALL") << QByteArray("BAD");
        QTest::newRow("store flags") << QByteArray("UID STORE 11 +FLAGS (\\Flagged)") << QByteArray("OK");
        QTest::newRow("store silently") << QByteArray("UID STORE 11 -FLAGS.SILENT (\\Flagged)") << QByteArray("OK");
        QTest::newRow("store labels in place")
            << QByteArray("UID STORE 14 X-GM-LABELS (\\Inbox Reisen)") << QByteArray("OK");
        QTest::newRow("store operation misspelt") << QByteArray("UID STORE 11 +FLAG (\\Seen)") << QByteArray("BAD");
        QTest::newRow("store of labels misspelt")
            << QByteArray("UID STORE 11 -X-GM-LABEL (\\Inbox)") << QByteArray("BAD");
    }
    void fakeServerRefusesUnknownWords()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, answer);
        FakeGmailServer server(mixedMailbox());
        QCOMPARE(rawAnswers(server, {line}), QList<QByteArray>{answer});
        // A refused line must leave the mails as they were. Accepted lines are not checked here,
        // since a STORE among them may change flags.
        if (answer == "BAD")
            QCOMPARE(server.state().mails, mixedMailbox().mails);
    }

    void continuationBeyondLiteralsIsMalformed()
    {
        QList<QByteArray> sent;
        auto transport = std::make_unique<ScriptedTransport>(
            QList<QByteArray>{"* OK hi\r\n", "B1 OK\r\n", "+ go\r\n", "+ again\r\n"}, &sent);
        ImapClient client(std::move(transport), ImapMode::nurLesen());
        client.connect({QStringLiteral("privat"), QStringLiteral("u"), QStringLiteral("p")});
        // The text has five letters but seven bytes in UTF-8, so {7} is announced. The first "+"
        // releases these bytes; the second finds no literal left to send and must end in an error,
        // not in more waiting.
        QCOMPARE(imapErrorOf([&] { client.treffer(QString::fromUtf8("Grüße")); }).kind(), ImapError::Kind::Malformed);
        // The expected literal is written as two strings because a hex escape takes all hex digits
        // that follow: the "e" after \x9f would become part of it.
        QCOMPARE(sent.mid(1),
                 (QList<QByteArray>{"B2 UID SEARCH CHARSET UTF-8 X-GM-RAW {7}\r\n",
                                    "Gr\xc3\xbc\xc3\x9f"
                                    "e\r\n"}));
    }

    void failedOpenSendsNoLogout()
    {
        QList<QByteArray> sent;
        // With an empty script the wait for the greeting already fails. No LOGIN was sent, so
        // logout() has no session to end and just closes the transport.
        ImapClient client(std::make_unique<ScriptedTransport>(QList<QByteArray>{}, &sent), ImapMode::nurLesen());
        QCOMPARE(imapErrorOf([&] { client.connect({}); }).kind(), ImapError::Kind::Closed);
        client.logout();
        QCOMPARE(sent, QList<QByteArray>{"<closed>"});
    }

    void loginRefusalTexts_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kind");
        // A NO to the login counts as a wrong password when its text speaks of failed
        // authentication or of credentials, in lower case too. Other refusals, such as a server
        // that is unavailable, are Rejected, so the user is not told to change a good password.
        QTest::newRow("authentication failed")
            << QByteArray("B1 NO [AUTHENTICATIONFAILED] Invalid") << int(ImapError::Kind::AuthFailed);
        QTest::newRow("credentials, lower case")
            << QByteArray("B1 NO bad credentials") << int(ImapError::Kind::AuthFailed);
        QTest::newRow("other refusal") << QByteArray("B1 NO [UNAVAILABLE] Try later") << int(ImapError::Kind::Rejected);
    }
    void loginRefusalTexts()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, kind);
        QList<QByteArray> sent;
        ImapClient client(std::make_unique<ScriptedTransport>(QList<QByteArray>{"* OK\r\n", answer + "\r\n"}, &sent),
                          ImapMode::nurLesen());
        QCOMPARE(int(imapErrorOf([&] { client.connect({}); }).kind()), kind);
    }

    void userTexts()
    {
        // White space shrinks to single blanks first, then the text is cut at 160 characters: "NO
        // " has 3, the a's 150, the blank for CR LF 1, which leaves room for 6 of the 145 b's.
        const QString longAnswer = QStringLiteral("NO ") + QString(150, QLatin1Char('a')) + QStringLiteral("\r\n")
            + QString(145, QLatin1Char('b'));
        const QString text = QString::fromUtf8(ImapError::rejected(longAnswer).what());
        QCOMPARE(text,
                 QStringLiteral("Google answered: NO ") + QString(150, QLatin1Char('a')) + QStringLiteral(" ")
                     + QString(6, QLatin1Char('b')));
        // An answer of nothing but white space leaves an empty text after the prefix.
        QCOMPARE(QString::fromUtf8(ImapError::rejected(QStringLiteral(" \r\n\t ")).what()),
                 QStringLiteral("Google answered: "));
        QCOMPARE(QString::fromUtf8(ImapError::blocked(QStringLiteral("EXPUNGE")).what()),
                 QStringLiteral("IMAP EXPUNGE is blocked."));
        // The description may end up in messages, so it names the account and shows neither the
        // user nor the password.
        const MailZugang zugang{QStringLiteral("privat"), QStringLiteral("owner@example.org"),
                                QStringLiteral("secret")};
        QCOMPARE(zugang.description(), QStringLiteral("privat (password hidden)"));
    }
};

TAVRIN_TEST(ImapClientTest)
#include "ImapClientTest.moc"
