// The headers of 10,000 mails from the fake Gmail server over TLS: the mail library's client
// (login, All Mail opened read-only, UID FETCH in pieces of 500 with the overview's items and
// header fields, every row parsed) against Python's imaplib doing the same commands and
// reading the same fields of every row. Both talk to one server, one after the other, best of
// three each; each side times itself from connecting to logout. The server runs in a child copy
// of this program ("--serve COUNT"), so that its work is not done in the client's process.

#include "MailKit/ImapClient.h"
#include "MailKit/ImapNetworkTransport.h"
#include "MailKit/MailReader.h"
#include "bench/support/BenchSupport.h"
#include "tests/support/FakeGmailServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

const int defaultMails = tavrin::bench::sized(10000, 500);
constexpr qsizetype piece = 500;
const int repeats = tavrin::bench::sized(3, 1);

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

std::unique_ptr<ImapTransport> transportTo(quint16 port)
{
    ImapNetworkTransport::Endpoint endpoint;
    endpoint.host = QStringLiteral("localhost");
    endpoint.port = port;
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

// The child: serves `count` mails, prints the port on one line and ends when its standard
// input closes.
int serve(int count)
{
    FakeGmailServer server(mailbox(count));
    std::printf("%u\n", unsigned(server.port()));
    std::fflush(stdout);
    char ignored[64];
    while (std::fread(ignored, 1, sizeof ignored, stdin) > 0) {}
    return 0;
}

// The fake server in a child copy of this program, for as long as this object lives.
class ServerProcess final {
public:
    explicit ServerProcess(int count)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), QString::number(count)});
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(60'000))
                fail("the fake server did not start");
        m_port = quint16(m_process.readLine().trimmed().toUInt());
        if (m_port == 0)
            fail("the fake server named no port");
    }
    ~ServerProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10'000))
            m_process.kill();
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    quint16 port() const { return m_port; }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("TAVRIN_SOURCE_DIR", TAVRIN_SOURCE_DIR);
    if (argc > 2 && std::strcmp(argv[1], "--serve") == 0)
        return serve(std::max(1, std::atoi(argv[2])));
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultMails;
    bench::header(
        QStringLiteral("headers of %1 mails from the fake Gmail server over TLS, the server in a process of its "
                       "own: the mail library's client (UID FETCH of UID, FLAGS, ENVELOPE, X-GM-THRID, "
                       "INTERNALDATE, X-GM-LABELS and the overview's header fields, pieces of %2, every row "
                       "parsed) against Python's imaplib sending the same commands and reading UID, subject "
                       "and header fields of every row; best of %3 each")
            .arg(count)
            .arg(piece)
            .arg(repeats));
    const ServerProcess server(count);
    const FakeGmailState account; // the server's user and password
    QList<qint64> uids;
    for (qint64 uid = 1; uid <= count; ++uid)
        uids.append(uid);

    // Every run's rows are kept until the end, so that no run times freeing the one before.
    std::vector<QList<ImapFetchRow>> runs;
    const double system = bench::timeBest(repeats, [&] {
        ImapClient client(transportTo(server.port()), ImapMode::nurLesen());
        client.connect({QStringLiteral("bench"), account.user, account.password});
        client.alleOeffnen();
        runs.push_back(client.fetch(uids, overviewItems(), piece));
        client.logout();
    });
    const QList<ImapFetchRow>& rows = runs.back();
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
                                account.user,
                                account.password,
                                QStringLiteral(TAVRIN_SOURCE_DIR "/tests/fixtures/imap/ca.pem"),
                                QString::number(count),
                                QString::number(piece),
                                itemTexts.join(QLatin1Char(' '))};
    QString command = QStringLiteral("/usr/bin/python3");
    for (const QString& argument : arguments)
        command += QStringLiteral(" '") + argument + QLatin1Char('\'');
    double peer = std::numeric_limits<double>::max();
    for (int run = 0; run < repeats; ++run) {
        const QList<QByteArray> answer = bench::shellOutput(command).trimmed().split(' ');
        if (answer.size() != 2 || answer.at(1).toInt() != count)
            fail("the Python peer did not read every row right");
        peer = std::min(peer, answer.at(0).toDouble());
    }

    bench::report(QStringLiteral("imap_headers (%1 mails through the client)").arg(count), system, peer,
                  QStringLiteral("Python imaplib, same commands, same server, best of %1").arg(repeats),
                  bench::Aim::ratioAtMost(0.50));
    return 0;
}
