/*
 * Runs ImapMailboxSession, and MailSorter on top of it, against a fake Gmail server and judges the
 * outcome by the server's state. Each test builds its own server from the same six-mail mailbox,
 * opens sessions through an opener bound to that server, and compares the mails afterwards with a
 * fresh copy of the starting mailbox.
 */
#include "MailKit/ImapMailboxSession.h"
#include "MailKit/Art.h"
#include "MailKit/MailSorter.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// Identifies the sorting run; zurueck gets the same value and the same log, which is how it is
// told what to undo.
const QString kLauf = QStringLiteral("2026-12-17T02:00:00Z");

// Returns equal content on each call, so the tests can use a new copy as the "before" picture.
FakeGmailState shopMailbox()
{
    FakeGmailState state;
    for (qint64 uid = 71; uid <= 76; ++uid)
        state.mails.append(FakeGmailMail::make(uid, "Shop <shop@store.example.net>", "Offer " + QByteArray::number(uid),
                                               QString::number(uid)));
    return state;
}

// A row without an art is one the plan leaves unsorted.
MailPlanZeile planRow(qint64 uid, std::optional<Art> art)
{
    MailKopf kopf;
    kopf.konto = QStringLiteral("privat");
    kopf.uid = uid;
    kopf.ungelesen = true;
    return MailPlanZeile{kopf, art, QStringLiteral("reason")};
}

} // namespace

class ImapMailboxSessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A plan of three groups sorted on the fake Gmail server through the guarded client, then
    // taken back.
    void sortsThreeGroupsAndUndoes()
    {
        FakeGmailServer server(shopMailbox());
        const MailZugang zugang = zugangFor(server.state());
        const SortLog log(tavrin::test::homeDir() + QStringLiteral("/sorting/mail-sorted.jsonl"));
        const SessionOpener opener = ImapMailboxSession::opener(transportsTo(server));
        const std::vector<MailPlanZeile> rows{planRow(71, Art::Werbung),    planRow(72, Art::Werbung),
                                              planRow(73, Art::Newsletter), planRow(74, Art::Dienste),
                                              planRow(75, Art::Dienste),    planRow(76, std::nullopt)};
        const auto result = MailSorter::einsortieren({{zugang, rows}}, log, kLauf, opener);
        // Six rows, but UID 76 has no art, so five mails are wanted and five confirmed.
        QCOMPARE(result.gewollt, 5);
        QCOMPARE(result.bestaetigt, 5);
        QVERIFY(result.probleme.isEmpty());
        QVERIFY(!result.gestoppt);
        const FakeGmailState sorted = server.state();
        for (const FakeGmailMail& mail : sorted.mails) {
            // The mail without an art must stay exactly as it was, still unread and in the inbox.
            if (mail.uid == 76) {
                QCOMPARE(mail, shopMailbox().mails.last());
                continue;
            }
            QVERIFY(mail.flags.contains(QStringLiteral("\\Seen")));
            QVERIFY(!mail.labels.contains(QStringLiteral("\\Inbox")));
            // One label in total: the inbox label is gone and a single sorting label has taken its
            // place.
            QCOMPARE(mail.labels.size(), 1);
            QVERIFY(mail.labels.first().startsWith(QStringLiteral("Automatisch/")));
        }
        QVERIFY(sorted.userLabels.contains(labelVon(Art::Newsletter)));
        // Sorting names every mail by its UID: no ranges and no "*" reached the server.
        for (const QByteArray& command : sorted.commands)
            if (command.contains(" STORE "))
                QVERIFY(!command.contains(':') && !command.contains('*'));

        const auto undone = MailSorter::zurueck(kLauf, log, {zugang}, opener);
        QCOMPARE(undone.bestaetigt, 5);
        QVERIFY(undone.probleme.isEmpty());
        // Only the mails are compared; labels created while sorting are not part of this check.
        QCOMPARE(server.state().mails, shopMailbox().mails);
    }

    void readOnlySessionCannotStore()
    {
        FakeGmailServer server(shopMailbox());
        auto session = ImapMailboxSession::opener(transportsTo(server))(zugangFor(server.state()),
                                                                        SessionMode::nurLesen, {});
        // IMAP needs an open folder before it can search or fetch, so this comes first.
        session->alleOeffnen();
        QCOMPARE(session->treffer(QStringLiteral("in:inbox")).size(), 6u);
        const auto rows = session->fetch({71, 72}, MailboxSession::Items::verlauf);
        QCOMPARE(rows.size(), 2u);
        QCOMPARE(rows[0].subject, QStringLiteral("Offer 71"));
        // The detail is the refused verb, the same payload ImapGuard::check reports.
        QCOMPARE(
            imapErrorOf([&] { session->store({71}, QStringLiteral("+FLAGS"), {QStringLiteral("\\Seen")}); }).detail(),
            QStringLiteral("UID STORE"));
        session->logout();
        // Also shows that fetching did not mark mails 71 and 72 as read.
        QCOMPARE(server.state().mails, shopMailbox().mails);
    }

    void refusedLoginThrowsAndCloses()
    {
        FakeGmailServer server(shopMailbox());
        MailZugang zugang = zugangFor(server.state());
        zugang.pass = QStringLiteral("wrong");
        const auto opener = ImapMailboxSession::opener(transportsTo(server));
        // The opener itself throws, before a session is handed out, and the kind is AuthFailed,
        // not Blocked.
        QCOMPARE(imapErrorOf([&] { opener(zugang, SessionMode::einsortieren, {}); }).kind(),
                 ImapError::Kind::AuthFailed);
    }
};

TAVRIN_TEST(ImapMailboxSessionTest)
#include "ImapMailboxSessionTest.moc"
