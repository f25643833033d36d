/*
 * Feeds a hand-built mailbox to a fake Gmail server and checks what MailReader makes of it: the
 * account summary with its records, a search, an account check and a few helpers that need no
 * connection. In the server tests a FakeGmailState goes into a FakeGmailServer, zugangFor supplies
 * the access data and transportsTo leads the reader to that server. The tests then look at the
 * returned records and at the server's own state, where the command log shows how the reader got
 * its answer. Each test function builds its own server, so logs and counts start afresh. The
 * expected values hang on the UIDs, threads and ages set in mailbox(), so a change there reaches
 * several tests.
 */
#include "MailKit/MailReader.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// Taken once, so that two calls of mailbox() give equal dates. readsAnAccount compares the
// server's mails with a freshly built mailbox, which would fail if each call read the clock.
const QDateTime kNow = QDateTime::currentDateTimeUtc();

FakeGmailMail fakeMail(qint64 uid, const QByteArray& headers, const QString& thread, int daysAgo,
                       QStringList labels = {QStringLiteral("\\Inbox")})
{
    FakeGmailMail mail;
    mail.uid = uid;
    mail.raw = headers + "Message-ID: <r" + QByteArray::number(uid) + "@example.com>\r\n\r\nBody\r\n";
    mail.thread = thread;
    mail.msgId = QString::number(9000 + uid);
    mail.labels = std::move(labels);
    // The extra minute puts a mail just beyond its full days: daysAgo 2 means two days and one
    // minute before kNow.
    mail.internalDate = kNow.addDays(-daysAgo).addSecs(-60);
    return mail;
}

// Six mails, five of them in the inbox. Mail 50 carries only \Sent and shares thread T1 with mail
// 41, which makes it the owner's answer to Carla. The lines after the list address mails by
// position, so a mail inserted in between would shift them.
FakeGmailState mailbox()
{
    FakeGmailState state;
    state.mails = {
        fakeMail(41, "From: Carla <carla@gmail.com>\r\nTo: owner@example.org\r\nSubject: Dinner?\r\n",
                 QStringLiteral("T1"), 2),
        fakeMail(42,
                 "From: News <news@letters.example.net>\r\nTo: owner@example.org\r\nSubject: Weekly\r\nList-Id: "
                 "<weekly.example.org>\r\n",
                 QStringLiteral("T2"), 3),
        fakeMail(43,
                 "From: Shop <shop@store.example.net>\r\nTo: owner@example.org\r\nReply-To: owner@example.org\r\n"
                 "Subject: Sale\r\nAuto-Submitted: No (manual)\r\nPrecedence:\r\n Bulk\r\n",
                 QStringLiteral("T3"), 4),
        fakeMail(44, "From: Old <old@example.net>\r\nTo: owner@example.org\r\nSubject: Old news\r\n",
                 QStringLiteral("T4"), 40),
        fakeMail(45,
                 "From: Bank <info@bank.example.net>\r\nTo: team@example.net\r\nCc: owner@example.org\r\n"
                 "Subject: Your code 123456 and A123456\r\nAuto-Submitted: no\r\n",
                 QStringLiteral("T5"), 5),
        fakeMail(50, "From: Owner <owner@example.org>\r\nTo: Carla <carla@gmail.com>\r\nSubject: Re: Dinner?\r\n",
                 QStringLiteral("T1"), 1, {QStringLiteral("\\Sent")}),
    };
    // Position 2 is mail 43 and position 4 is mail 45. Mail 45 is the one inbox mail with \Seen,
    // hence four unread out of five.
    state.mails[2].category = QStringLiteral("promotions");
    state.mails[4].flags.insert(QStringLiteral("\\Seen"));
    // The raw mail has a plain body only; the calendar part in this structure is what lets the
    // test expect an attachment for mail 45.
    state.mails[4].bodyStructure =
        "((\"TEXT\" \"PLAIN\" NIL NIL NIL \"7BIT\" 5 1)(\"TEXT\" \"CALENDAR\" NIL NIL NIL \"7BIT\" 9 1)"
        " \"MIXED\")";
    return state;
}

// Returns a reference into the stand passed in, so the stand must outlive it. A missing UID ends
// the whole test run through qFatal, as there is no record to return.
const MailKopf& recordOf(const KontoStand& stand, qint64 uid)
{
    for (const MailKopf& record : stand.koepfe)
        if (record.uid == uid)
            return record;
    qFatal("no record for that UID");
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row.
class MailReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAnAccount()
    {
        FakeGmailServer server(mailbox());
        const MailProfile profile = MailProfile::fromAccounts({QStringLiteral("owner@example.org")});
        const KontoStand stand = MailReader::kontoLesen(zugangFor(server.state()), profile, 30, transportsTo(server));
        QCOMPARE(stand.konto, QStringLiteral("privat"));
        // The inbox counts ignore the 30 days: mail 44 is 40 days old and still counted here,
        // though it gets no record below.
        QCOMPARE(stand.eingang, 5);
        QCOMPARE(stand.ungelesen, 4);
        QCOMPARE(stand.unlesbar, 0);
        QCOMPARE(stand.koepfe.size(), 4); // mail 44 is older than 30 days

        const MailKopf& answered = recordOf(stand, 41);
        QCOMPARE(answered.id(), QStringLiteral("privat:41"));
        QCOMPARE(answered.name, QStringLiteral("Carla"));
        // Mail 50 lies in the same thread, was sent a day after mail 41 and goes to Carla's
        // address. Nothing else in the mailbox links her to the owner, so without it these values
        // would have no ground.
        QVERIFY(answered.beantwortet && answered.imVerlauf && answered.bekannt && answered.ungelesen);
        QCOMPARE(answered.topf, Topf::erledigt);
        QCOMPARE(answered.msgid, QStringLiteral("<r41@example.com>"));

        const MailKopf& list = recordOf(stand, 42);
        // A List-Id alone makes a mail bulk; this one has neither Precedence nor Auto-Submitted.
        QVERIFY(list.bulk && !list.autoGesendet && !list.bekannt);
        QVERIFY(list.listeEigen); // the List-Id names the home domain
        // Without a Reply-To the answer goes to the From address.
        QCOMPARE(list.antwortAn, QStringLiteral("news@letters.example.net"));

        const MailKopf& sale = recordOf(stand, 43);
        QCOMPARE(sale.kategorie, QStringLiteral("promotions"));
        QVERIFY(sale.bulk); // folded Precedence: Bulk
        QVERIFY(sale.autoGesendet); // "No (manual)" is not exactly "no"
        // An own address in Reply-To leaves the field empty; it does not fall back to the shop's
        // From address.
        QCOMPARE(sale.antwortAn, QString()); // the owner's own address
        QCOMPARE(sale.topf, Topf::weg);

        const MailKopf& bank = recordOf(stand, 45);
        // The owner stands only in Cc, behind another address in To. The header "Auto-Submitted:
        // no" is present but must not count as sent automatically, in contrast to mail 43.
        QVERIFY(bank.nurCc && !bank.autoGesendet && !bank.ungelesen && bank.anhang);
        // The six digits standing alone are masked. In A123456 a letter touches the digits, so
        // they stay.
        QCOMPARE(bank.betreff, QStringLiteral("Your code •••••• and A123456"));
        // The mailbox sets no category for this mail, and primary is what the reader reports then.
        QCOMPARE(bank.kategorie, QStringLiteral("primary"));

        const FakeGmailState after = server.state();
        QCOMPARE(after.mails, mailbox().mails); // reading changes nothing
        // SELECT opens a folder for writing in IMAP, so the reader has to open it another way, and
        // this guards that choice.
        QVERIFY(std::none_of(after.commands.begin(), after.commands.end(),
                             [](const QByteArray& c) { return c.contains(" SELECT "); }));
        // The 30 passed to kontoLesen ends up in newer_than:30d. The whole line is compared, tag
        // included, so another tag for the search also fails here, even if the search itself is
        // unchanged.
        QVERIFY(after.commands.contains("B5 UID SEARCH X-GM-RAW \"in:inbox newer_than:30d\""));
    }

    // News of flags during the fetch (another client read a mail) is neither a row nor
    // unreadable, with or without the mail's UID.
    void flagNewsAreNoRows_data()
    {
        QTest::addColumn<qint64>("uid");
        QTest::addColumn<bool>("withUid");
        QTest::addColumn<bool>("beforeRows");
        QTest::newRow("read mail, no uid, before") << qint64(41) << false << true;
        QTest::newRow("read mail, no uid, after") << qint64(42) << false << false;
        // Mail 44 is too old for the 30 days, so no row is due for it. News of its flags must not
        // bring it into the result, whether or not the news names its UID.
        QTest::newRow("old mail, no uid") << qint64(44) << false << false;
        QTest::newRow("old mail, with its uid") << qint64(44) << true << false;
        QTest::newRow("read mail, with its uid") << qint64(43) << true << true;
    }
    void flagNewsAreNoRows()
    {
        QFETCH(qint64, uid);
        QFETCH(bool, withUid);
        QFETCH(bool, beforeRows);
        FakeGmailState state = mailbox();
        state.faults.flagNews = {{uid, withUid, beforeRows}};
        FakeGmailServer server(state);
        const MailProfile profile = MailProfile::fromAccounts({QStringLiteral("owner@example.org")});
        const KontoStand stand = MailReader::kontoLesen(zugangFor(state), profile, 30, transportsTo(server));
        QCOMPARE(stand.unlesbar, 0);
        QList<qint64> uids;
        for (const MailKopf& record : stand.koepfe)
            uids.append(record.uid);
        // Sorted because this test is about which mails appear, not about their order.
        std::sort(uids.begin(), uids.end());
        QCOMPARE(uids, (QList<qint64>{41, 42, 43, 45}));
        // News about mail 42 arrives after the rows in one case. If it replaced the row already
        // read, the List-Id would be gone and this value false.
        QCOMPARE(recordOf(stand, 42).listeEigen, true); // the row kept its header fields
    }

    void searches()
    {
        FakeGmailServer server(mailbox());
        const MailZugang zugang = zugangFor(server.state());
        const auto hits = MailReader::suche(zugang, QStringLiteral("owner@example.org"), 3, transportsTo(server));
        // The limit takes 44, 45 and 50 from the end of the UIDs and turns them round. Mail 44
        // shows that no 30 days apply here, and mail 50 that the search reaches beyond the inbox.
        QCOMPARE(hits.size(), 3); // the last three UIDs of the answer, newest first
        QCOMPARE(hits[0].uid, 50);
        QCOMPARE(hits[1].uid, 45);
        QCOMPARE(hits[2].uid, 44);
        QCOMPARE(hits[1].id(), QStringLiteral("privat:45"));
        QCOMPARE(hits[1].betreff, QStringLiteral("Your code •••••• and A123456"));
        QCOMPARE(hits[1].von, QStringLiteral("info@bank.example.net"));

        // With a limit of 0 the result is empty and no mail is fetched: the one FETCH counted
        // below belongs to the search above.
        QVERIFY(MailReader::suche(zugang, QStringLiteral("owner@example.org"), 0, transportsTo(server)).isEmpty());
        QCOMPARE(countOf(server.state().commands, "FETCH"), 1);
    }

    void checksAnAccount()
    {
        FakeGmailState state = mailbox();
        FakeGmailServer server(state);
        // Success is simply that nothing is thrown.
        MailReader::pruefen(zugangFor(state), transportsTo(server));
        state.showAllMail = false;
        FakeGmailServer hidden(state);
        QCOMPARE(imapErrorOf([&] { MailReader::pruefen(zugangFor(state), transportsTo(hidden)); }).kind(),
                 ImapError::Kind::NoAllMail);
        // The reader logs out even when the check fails.
        QVERIFY(hidden.state().commands.last().endsWith("LOGOUT"));
    }

    // Each row gives a header block, the name sought and the value expected. Names match in either
    // case, and a missing header gives the same result as an empty one.
    void kopfWert_data()
    {
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "List-Id: <a.b>\r\n"
                               << "list-id"
                               << "<a.b>";
        QTest::newRow("folded") << "Subject: one\r\n two\r\nX: y\r\n"
                                << "SUBJECT"
                                << "one two";
        // Unfolding removes only the line break. The blanks and the tab that begin the next line
        // stay, so "one", " \t two" and "   three" join as they are.
        QTest::newRow("folded, blanks kept") << "Subject: one\r\n \t two\r\n   three\r\nX: y\r\n"
                                             << "subject"
                                             << "one \t two   three";
        QTest::newRow("folded with line feeds") << "Subject: a\n  b\nX: y\n"
                                                << "subject"
                                                << "a  b";
        QTest::newRow("first of two") << "Authentication-Results: first\r\nAuthentication-Results: second\r\n"
                                      << "authentication-results"
                                      << "first";
        QTest::newRow("missing") << "X: y\r\n"
                                 << "list-id"
                                 << "";
        // The next line begins without a blank, so it is a new header and must not be taken as the
        // value.
        QTest::newRow("empty") << "List-Id:\r\nX: y\r\n"
                               << "list-id"
                               << "";
        // The first header differs from the name sought only in its dot, so it must be passed
        // over: the answer is 2, not 1.
        QTest::newRow("name with dot") << "X-A.B: 1\r\nX-AxB: 2\r\n"
                                       << "x-axb"
                                       << "2";
        QTest::newRow("not a prefix") << "X-List-Id: no\r\n"
                                      << "list-id"
                                      << "";
        // The List-Id text here still belongs to the value of X, so it must not be found as a
        // header.
        QTest::newRow("a carriage return alone ends no line") << "X: a\rList-Id: <a.b>\r\n"
                                                              << "list-id"
                                                              << "";
        QTest::newRow("a blank before the colon") << "List-Id : <a.b>\r\n"
                                                  << "list-id"
                                                  << "";
        QTest::newRow("a colon in the value") << "List-Id: a: b\r\nPrecedence: bulk"
                                              << "list-id"
                                              << "a: b";
        // The value runs to the end of the text when no line end follows, and the blanks around it
        // are trimmed.
        QTest::newRow("the last line without its end") << "X: y\r\nPrecedence:  bulk "
                                                       << "precedence"
                                                       << "bulk";
    }
    void kopfWert()
    {
        QFETCH(QString, headers);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QCOMPARE(MailReader::kopfWert(headers, name), value);
    }

    void attachmentsAndOwnLists()
    {
        QVERIFY(!MailReader::hatAnhang(nullptr));
        auto pdf = std::make_shared<MailBodyNode>();
        pdf->type = QStringLiteral("application/pdf");
        auto root = std::make_shared<MailBodyNode>();
        root->type = QStringLiteral("multipart/mixed");
        // A multipart node without children has no attachment; the same root gets one as soon as
        // the PDF is appended.
        QVERIFY(!MailReader::hatAnhang(root));
        root->childNodes.append(pdf);
        QVERIFY(MailReader::hatAnhang(root));
        const MailProfile profile = MailProfile::fromAccounts({QStringLiteral("owner@example.org")});
        // The domain is compared without regard to case, and a subdomain of the owner's domain
        // counts as own.
        QVERIFY(MailReader::listeEigen(QStringLiteral("<Team.EXAMPLE.org>"), profile));
        QVERIFY(!MailReader::listeEigen(QStringLiteral("<team.example.net>"), profile));
        // A profile without accounts has no own domain, so no list can be its own.
        QVERIFY(!MailReader::listeEigen(QStringLiteral("<x>"), MailProfile()));
    }
};

// The class is declared in a .cpp file, so the moc include below must stay: it supplies the code
// that Q_OBJECT needs.
TAVRIN_TEST(MailReaderTest)
#include "MailReaderTest.moc"
