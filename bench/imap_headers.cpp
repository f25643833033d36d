// The headers of 10,000 mails from the fake Gmail server over TLS: the mail library's client
// (login, All Mail opened read-only, UID FETCH in pieces of 500 with the overview's items and
// header fields, every row parsed) against Python's imaplib doing the same commands and
// reading the same fields of every row. Both talk to one server in one run, one after the
// other; each side times itself from connecting to logout.

#include "MailKit/ImapClient.h"
#include "MailKit/ImapNetworkTransport.h"
#include "MailKit/MailReader.h"
#include "bench/support/BenchSupport.h"
#include "tests/support/FakeGmailServer.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

constexpr int defaultMails = 10000;
constexpr qsizetype piece = 500;

QString subjectOf(qint64 uid)
{
    return QStringLiteral("Weekly report number %1").arg(uid);
}

FakeGmailState mailbox(int count)
{
    FakeGmailState state;
    state.mails.reserve(count);
    for (qint64 uid = 1; uid <= count; ++uid)
        state.mails.append(FakeGmailMail::make(uid, "Letters <news@letters.example.net>", subjectOf(uid).toUtf8(),
                                               QString::number(1000 + uid)));
    return state;
}

std::unique_ptr<ImapTransport> transportTo(const FakeGmailServer& server)
{
    ImapNetworkTransport::Endpoint endpoint;
    endpoint.host = QStringLiteral("localhost");
    endpoint.port = server.port();
    endpoint.extraAuthorities = FakeGmailServer::authority();
    return std::make_unique<ImapNetworkTransport>(std::chrono::seconds(30), endpoint);
}

QList<ImapClient::Item> overviewItems()
{
    using Item = ImapClient::Item;
    using Kind = Item::Kind;
    return {Item::of(Kind::Uid),
            Item::of(Kind::Flags),
            Item::of(Kind::Envelope),
            Item::of(Kind::Thread),
            Item::of(Kind::InternalDate),
            Item::of(Kind::Labels),
            Item::headers(MailReader::kopfNamen())};
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("TAVRIN_SOURCE_DIR", TAVRIN_SOURCE_DIR);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultMails;
    bench::header(QStringLiteral("headers of %1 mails from the fake Gmail server over TLS: the mail library's client "
                                 "(UID FETCH of UID, FLAGS, ENVELOPE, X-GM-THRID, INTERNALDATE, X-GM-LABELS and the "
                                 "overview's header fields, pieces of %2, every row parsed) against Python's imaplib "
                                 "sending the same commands and reading UID, subject and header fields of every row")
                      .arg(count)
                      .arg(piece));
    FakeGmailServer server(mailbox(count));
    const FakeGmailState state = server.state();
    QList<qint64> uids;
    for (qint64 uid = 1; uid <= count; ++uid)
        uids.append(uid);

    QList<ImapFetchRow> rows;
    const double system = bench::timeBest(1, [&] {
        ImapClient client(transportTo(server), ImapMode::nurLesen());
        client.connect({QStringLiteral("bench"), state.user, state.password});
        client.alleOeffnen();
        rows = client.fetch(uids, overviewItems(), piece);
        client.logout();
    });
    if (rows.size() != count)
        fail("the client did not read every row");
    for (const ImapFetchRow& row : rows) {
        if (!row.envelope || row.envelope->subject != subjectOf(row.uid)
            || !row.headers.contains(QStringLiteral("List-Id")))
            fail("the client read a row wrong");
    }

    const QString script = QStringLiteral(TAVRIN_SOURCE_DIR "/bench/peers/imap_headers.py");
    QStringList itemTexts;
    for (const ImapClient::Item& item : overviewItems())
        itemTexts.append(item.wireText());
    const QStringList arguments{script,
                                QString::number(server.port()),
                                state.user,
                                state.password,
                                QStringLiteral(TAVRIN_SOURCE_DIR "/tests/fixtures/imap/ca.pem"),
                                QString::number(count),
                                QString::number(piece),
                                itemTexts.join(QLatin1Char(' '))};
    QString command = QStringLiteral("/usr/bin/python3");
    for (const QString& argument : arguments)
        command += QStringLiteral(" '") + argument + QLatin1Char('\'');
    const QList<QByteArray> answer = bench::shellOutput(command).trimmed().split(' ');
    if (answer.size() != 2 || answer.at(1).toInt() != count)
        fail("the Python peer did not read every row right");
    const double peer = answer.at(0).toDouble();

    bench::report(QStringLiteral("imap_headers (%1 mails through the client)").arg(count), system, peer,
                  QStringLiteral("Python imaplib, same commands, same server"), QStringLiteral("ratio <= 0.50"));
    return 0;
}
