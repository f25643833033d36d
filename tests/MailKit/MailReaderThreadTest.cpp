/*
 * Checks how MailReader reads whole mails and conversations, prepares a reply and stores a draft,
 * again through a fake Gmail server. The tests build a state, pass it to the server, call the
 * reader over transportsTo and compare the result with the raw mails they put in. Two rules run
 * through several of them: digits that look like a code are masked, and a mail that may hold login
 * data carries no prompt. joinsAConversation needs no server, since it works on entries built by
 * hand. After reading, the server's mails are compared with the starting state, to show that
 * opening a mail changes nothing.
 */
#include "MailKit/MailEntwurfProblem.h"
#include "MailKit/MailReader.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// The minute within one fixed hour decides the order in a conversation, and it must stay below 60
// to give a valid time. The headers must end with a line end, since the Message-ID line follows
// directly, and the blank line before the body is added here.
FakeGmailMail threadMail(qint64 uid, const QByteArray& headers, const QByteArray& body, const QString& thread,
                         int minute)
{
    FakeGmailMail mail;
    mail.uid = uid;
    mail.raw = headers + "Message-ID: <t" + QByteArray::number(uid) + "@example.com>\r\n\r\n" + body + "\r\n";
    mail.thread = thread;
    mail.msgId = QString::number(7000 + uid);
    mail.labels = {QStringLiteral("\\Inbox")};
    // A fixed date keeps two calls of readerMailbox() equal, which the comparison in readsOneMail
    // relies on.
    mail.internalDate = QDateTime(QDate(2026, 3, 5), QTime(10, minute), Qt::UTC);
    return mail;
}

// The boundary b named here must match the one used in kHtmlBody.
const QByteArray kHtmlOnly = "From: Ann <ann@example.org>\r\nTo: owner@example.org\r\nSubject: Code 654321 inside\r\n"
                             "Date: Thu, 05 Mar 2026 10:00:00 +0000\r\nMIME-Version: 1.0\r\n"
                             "Content-Type: multipart/alternative; boundary=b\r\n";
// The plain text part is present but empty, so the reader has to go on to the HTML part to find
// any text.
const QByteArray kHtmlBody = "--b\r\nContent-Type: text/plain\r\n\r\n\r\n--b\r\nContent-Type: text/html\r\n\r\n"
                             "<p>Hello <b>there</b></p>\r\n--b--";

// Thread T9 holds 62, 63 and 61 in order of time, which is not the order of their UIDs. Mail 64
// has no thread at all, and mail 65 is alone in T7.
FakeGmailState readerMailbox()
{
    FakeGmailState state;
    state.mails = {
        threadMail(61, kHtmlOnly, kHtmlBody, QStringLiteral("T9"), 3),
        threadMail(62, "From: Bob <bob@example.net>\r\nTo: owner@example.org\r\nSubject: Re: Code\r\n", "Fine.",
                   QStringLiteral("T9"), 1),
        threadMail(63, "From: Owner <owner@example.org>\r\nSubject: Draft\r\n", "Not yet", QStringLiteral("T9"), 2),
        threadMail(64,
                   "From: Carla <carla@example.net>\r\nReply-To: Desk <desk@other.example.com>\r\nSubject: Re: Plan\r\n"
                   "References: <a@x>\r\n <b@y>\r\n",
                   "Your login code is 123456", QString(), 5),
        threadMail(65, "From: Dora <dora@Example.net>\r\nReply-To: help@EXAMPLE.NET\r\nSubject: Plan\r\n", "Hi",
                   QStringLiteral("T7"), 6),
    };
    // Position 2 is mail 63, which thereby becomes the draft that a conversation leaves out.
    state.mails[2].flags.insert(QStringLiteral("\\Draft"));
    // Leaves mail 65 without a Message-ID for replyBasis. The text must match what threadMail
    // writes to the letter; otherwise replace changes nothing and the mail keeps its ID.
    state.mails[4].raw.replace("Message-ID: <t65@example.com>\r\n", "");
    return state;
}

// Builds a mail without a server. Leaving the prompt unset marks it as one whose text a joined
// conversation must not show. The attachment is named after the sender, so that the joined list
// shows its order.
MailVolltext volltextWith(const QString& von, const QString& text, bool prompt)
{
    MailVolltext mail;
    mail.von = von;
    mail.datum = QStringLiteral("today");
    mail.betreff = QStringLiteral("Subject of ") + von;
    mail.text = text;
    if (prompt)
        mail.prompt = QStringLiteral("prompt");
    mail.anhaenge = {von + QStringLiteral(".pdf")};
    return mail;
}

} // namespace

class MailReaderThreadTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsOneMail()
    {
        FakeGmailServer server(readerMailbox());
        const MailZugang zugang = zugangFor(server.state());
        const MailVolltext html = MailReader::lesen(zugang, 61, transportsTo(server));
        QCOMPARE(html.text.simplified(), QStringLiteral("Hello there")); // from the HTML part
        QCOMPARE(html.betreff, QStringLiteral("Code •••••• inside"));
        QCOMPARE(html.messageId, QStringLiteral("<t61@example.com>"));
        QVERIFY(html.von.contains(QStringLiteral("ann@example.org")));
        // The body speaks of a login code. The mail can still be read, with its digits masked, but
        // it gets no prompt.
        const MailVolltext login = MailReader::lesen(zugang, 64, transportsTo(server));
        QVERIFY(!login.prompt);
        QCOMPARE(login.text, QStringLiteral("Your login code is ••••••"));
        // An unknown UID is reported as an error, not as an empty mail.
        QCOMPARE(imapErrorOf([&] { MailReader::lesen(zugang, 99, transportsTo(server)); }).kind(),
                 ImapError::Kind::NotFound);
        QCOMPARE(server.state().mails, readerMailbox().mails); // nothing marked as seen
    }

    // Encoded words in the subject and sender, an RFC 2231 file name, and a plain one: read
    // through the server as a user opens the mail.
    void readsAMailWithAttachmentsAndEncodedNames()
    {
        FakeGmailState state;
        state.mails = {threadMail(
            70,
            "From: =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <jm@example.org>\r\nTo: owner@example.org\r\n"
            "Subject: =?UTF-8?B?UmVjaG51bmcgZsO8ciBNw6Ryeg==?=\r\nMIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed; boundary=m\r\n",
            "--m\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nAnbei die Rechnung.\r\n"
            "--m\r\nContent-Type: application/pdf\r\nContent-Disposition: attachment;\r\n"
            " filename*=UTF-8''Rechnung%20M%C3%A4rz.pdf\r\n"
            "Content-Transfer-Encoding: base64\r\n\r\nJVBERi0xLjQK\r\n"
            "--m\r\nContent-Type: text/csv; name=\"liste.csv\"\r\nContent-Disposition: attachment\r\n\r\na,b\r\n"
            "--m--",
            QString(), 7)};
        FakeGmailServer server(state);
        const MailVolltext mail = MailReader::lesen(zugangFor(server.state()), 70, transportsTo(server));
        QCOMPARE(mail.betreff, QStringLiteral("Rechnung für März"));
        // Prints the sender actually read if the check fails.
        QVERIFY2(mail.von.contains(QStringLiteral("Jürgen Müller")), qPrintable(mail.von));
        QCOMPARE(mail.text.trimmed(), QStringLiteral("Anbei die Rechnung."));
        // Attachments come in the order of their parts, and the text part is not among them. The
        // second name stands in Content-Type, as its Content-Disposition gives no file name.
        QCOMPARE(mail.anhaenge, (QStringList{QStringLiteral("Rechnung März.pdf"), QStringLiteral("liste.csv")}));
        QCOMPARE(server.state().mails, state.mails); // reading changes nothing
    }

    void readsAConversation()
    {
        FakeGmailServer server(readerMailbox());
        const MailZugang zugang = zugangFor(server.state());
        // Any mail of the thread can be the starting point: 61 is the newest here, and its whole
        // conversation comes back.
        const auto heads = MailReader::fadenKoepfe(zugang, 61, transportsTo(server));
        QCOMPARE(heads.size(), 2); // the draft is left out
        QCOMPARE(heads[0].uid, 62); // oldest first
        // The heads carry the sender's name, while the hits of a search carry the address.
        QCOMPARE(heads[0].von, QStringLiteral("Bob"));
        QVERIFY(heads[0].ungelesen && heads[0].imEingang);
        // faden gives the same mails with their text. Entry 1 is mail 61, the newer one, so its
        // text comes from the HTML part here too.
        const auto entries = MailReader::faden(zugang, 61, transportsTo(server));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[1].mail.text.simplified(), QStringLiteral("Hello there"));
        // A mail outside any thread is a conversation of its own.
        const auto alone = MailReader::fadenKoepfe(zugang, 64, transportsTo(server));
        QCOMPARE(alone.size(), 1);
        QCOMPARE(alone[0].uid, 64);
    }

    // Thirty mails, one minute apart, with UIDs 100 to 129. The list of heads shows all of them,
    // but the full texts are read only for the newest 25, so the first entry is 100 + 5 = 105.
    void longConversationReadsItsLast25()
    {
        FakeGmailState state;
        for (qint64 uid = 100; uid < 130; ++uid)
            state.mails.append(threadMail(uid, "From: A <a@example.net>\r\nSubject: Loop\r\n", "Again",
                                          QStringLiteral("T1"), static_cast<int>(uid - 100)));
        FakeGmailServer server(state);
        const MailZugang zugang = zugangFor(state);
        QCOMPARE(MailReader::fadenKoepfe(zugang, 100, transportsTo(server)).size(), 30);
        const auto entries = MailReader::faden(zugang, 100, transportsTo(server));
        QCOMPARE(entries.size(), 25);
        QCOMPARE(entries.first().kopf.uid, 105);
        const auto commands = server.state().commands;
        // The 25 mails are not fetched in one go: this command asks for the first five. BODY.PEEK
        // leaves \Seen unset, and <0.1048576> asks for at most the first 1,048,576 bytes, so a
        // huge mail is not loaded whole.
        QVERIFY(std::any_of(commands.begin(), commands.end(), [](const QByteArray& c) {
            return c.contains(
                "UID FETCH 105,106,107,108,109 (UID FLAGS X-GM-LABELS INTERNALDATE ENVELOPE BODY.PEEK[]<0.1048576>)");
        }));
    }

    void joinsAConversation()
    {
        // Without entries there is nothing to join, and the result has no value; it must be
        // checked before it is read.
        QVERIFY(!MailFadenEintrag::zusammen({}));
        const MailFadenEintrag first{{1}, volltextWith(QStringLiteral("Ann"), QStringLiteral("code inside"), false)};
        const MailFadenEintrag second{{2}, volltextWith(QStringLiteral("Bob"), QStringLiteral("Fine."), true)};
        // A single mail comes back as it is, without a heading line, and without the notice
        // although it has no prompt.
        QCOMPARE(*MailFadenEintrag::zusammen({first}), first.mail);
        const MailVolltext joined = *MailFadenEintrag::zusammen({first, second});
        // Each mail gets a heading with its place, sender and date. The first has no prompt, so a
        // notice stands in for its text.
        QCOMPARE(joined.text,
                 QStringLiteral("— Mail 1 of 2, from Ann, today —\n[Left out: this mail may hold login data.]"
                                "\n\n— Mail 2 of 2, from Bob, today —\nFine."));
        // One mail with a prompt is enough for the whole to have one. It is built from the joined
        // text, notice included, and not from the single mail's own prompt.
        QCOMPARE(joined.prompt, joined.text);
        // The subject comes from the first mail, the sender from the last, and the attachments
        // from both in order.
        QCOMPARE(joined.betreff, QStringLiteral("Subject of Ann"));
        QCOMPARE(joined.von, QStringLiteral("Bob"));
        QCOMPARE(joined.anhaenge, (QStringList{QStringLiteral("Ann.pdf"), QStringLiteral("Bob.pdf")}));
        MailFadenEintrag secondWithout = second;
        secondWithout.mail.prompt.reset();
        // With no prompt in either mail, the joined mail has none, and both texts are replaced by
        // the notice.
        const MailVolltext none = *MailFadenEintrag::zusammen({first, secondWithout});
        QVERIFY(!none.prompt);
        QVERIFY(none.text.endsWith(QStringLiteral("[Left out: this mail may hold login data.]")));
    }

    void replyBasis()
    {
        FakeGmailServer server(readerMailbox());
        const MailZugang zugang = zugangFor(server.state());
        const AntwortBasis elsewhere = MailReader::antwortBasis(zugang, 64, transportsTo(server));
        // The Reply-To address wins over the sender.
        QCOMPARE(elsewhere.an, QStringLiteral("desk@other.example.com"));
        // The subject already begins with Re:, so no second one is added; mail 65 below has a
        // plain subject and gets one.
        QCOMPARE(elsewhere.betreff, QStringLiteral("Re: Plan"));
        QCOMPARE(elsewhere.inReplyTo, QStringLiteral("<t64@example.com>"));
        // The mail's own ID is added after the references it carried, which were folded over two
        // lines.
        QCOMPARE(elsewhere.references,
                 (QStringList{QStringLiteral("<a@x>"), QStringLiteral("<b@y>"), QStringLiteral("<t64@example.com>")}));
        QCOMPARE(elsewhere.warnung,
                 QStringLiteral("The reply address desk@other.example.com differs from the sender "
                                "carla@example.net. Check it before you send."));
        const AntwortBasis sameDomain = MailReader::antwortBasis(zugang, 65, transportsTo(server));
        // Example.net and EXAMPLE.NET are the same domain, so a different address there raises no
        // warning.
        QVERIFY(!sameDomain.warnung);
        // Mail 65 has no Message-ID, so there is nothing to refer to. The reply then simply lacks
        // these fields.
        QVERIFY(!sameDomain.inReplyTo);
        QVERIFY(sameDomain.references.isEmpty());
        QCOMPARE(sameDomain.betreff, QStringLiteral("Re: Plan"));
    }

    void storesADraft()
    {
        FakeGmailState state = readerMailbox();
        FakeGmailServer server(state);
        MailEntwurf entwurf;
        entwurf.vonAdresse = state.user;
        entwurf.vonName = QStringLiteral("Owner");
        entwurf.an = QStringLiteral("bob@example.net");
        entwurf.betreff = QStringLiteral("Re: Code");
        entwurf.text = QStringLiteral("Thanks!");
        MailReader::entwurfAblegen(zugangFor(state), entwurf, transportsTo(server));
        const auto appended = server.state().appended;
        QCOMPARE(appended.size(), 1);
        QCOMPARE(appended[0].folder, QStringLiteral("[Gmail]/Drafts"));
        QVERIFY(appended[0].message.contains("To: bob@example.net"));

        // Two addresses in the field for one recipient must be refused. The number of logins is
        // noted first, because the draft stored above already caused some.
        MailEntwurf invalid = entwurf;
        invalid.an = QStringLiteral("bob@example.net, eve@example.net");
        const int logins = server.state().logins;
        QVERIFY_THROWS_EXCEPTION(MailEntwurfProblem,
                                 MailReader::entwurfAblegen(zugangFor(state), invalid, transportsTo(server)));
        QCOMPARE(server.state().logins, logins); // refused before any connection

        // A new server is built from the changed state. Without a visible drafts folder the call
        // fails and stores the draft nowhere else.
        state.showDrafts = false;
        FakeGmailServer noDrafts(state);
        QCOMPARE(
            imapErrorOf([&] { MailReader::entwurfAblegen(zugangFor(state), entwurf, transportsTo(noDrafts)); }).kind(),
            ImapError::Kind::NoDrafts);
        QVERIFY(noDrafts.state().appended.isEmpty());
    }
};

TAVRIN_TEST(MailReaderThreadTest)
#include "MailReaderThreadTest.moc"
