// The header refresh of two accounts of 5,000 Inbox mails each from the fake Gmail server over
// TLS until the overview is shown: the mail slice (passwords, both accounts read side by side
// on the I/O pool, the overview built off the GUI thread), with the GUI thread's longest stall
// meanwhile, against the mail library's own reads of the same two accounts side by side on two
// threads of their own, the overview built after both. Rounds alternate between the two sides,
// on the same wall clock; best of three each; both results are checked to hold every mail.

#include "MailKit/ImapNetworkTransport.h"
#include "MailKit/MailOverview.h"
#include "MailKit/MailReader.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/StallMeter.h"
#include "tests/support/FakeGmailServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <limits>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// Both accounts log in to the one mailbox of the fake server, so each side must end with 2 *
// perAccount headers: 10,000 at 5,000 each. Both checks after the rounds rest on this.
const int perAccount = tavrin::bench::sized(5000, 200);
const int repeats = tavrin::bench::sized(3, 1);

// Uids rise from 1 while the dates fall, so the highest uid is the oldest mail. Both sides read a
// limited span of days (MailStore::readDays); a mail dated before it could be missing from the
// counts, so keep the spacing in mind when raising perAccount.
FakeGmailState mailbox()
{
    FakeGmailState state;
    state.mails.reserve(perAccount);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (qint64 uid = 1; uid <= perAccount; ++uid) {
        FakeGmailMail mail = FakeGmailMail::make(uid, "Letters <news@letters.example.net>",
                                                 "Weekly report number " + QByteArray::number(uid),
                                                 QString::number(1000 + uid));
        // One minute apart: uid 1 is a minute old, uid 5,000 is 300,000 s old, about three and a
        // half days.
        mail.internalDate = now.addSecs(-uid * 60);
        state.mails.append(mail);
    }
    return state;
}

// The port is captured by value, so the factory may outlive this call. Each call of it makes a new
// transport, so readers on different threads share no connection. The server's own authority is
// added to the endpoint for the TLS handshake.
ImapTransportFactory transportsTo(quint16 port)
{
    return [port] {
        ImapNetworkTransport::Endpoint endpoint;
        endpoint.host = QStringLiteral("localhost");
        endpoint.port = port;
        endpoint.extraAuthorities = FakeGmailServer::authority();
        return std::make_unique<ImapNetworkTransport>(std::chrono::seconds(60), endpoint);
    };
}

// The accounts share one address and differ only in `konto`, which is what tells them apart.
MailSettings::Account accountOf(const QString& konto)
{
    MailSettings::Account account;
    account.konto = konto;
    account.address = QStringLiteral("owner@example.org");
    return account;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("TAVRIN_SOURCE_DIR", TAVRIN_SOURCE_DIR);
    // Declared before the server, the ledger and the store, so the directory is removed only after
    // they are destroyed.
    QTemporaryDir root;
    bench::isolateHome(root.path());
    bench::header(QStringLiteral("header refresh of 2 accounts x %1 Inbox mails from the fake Gmail server over TLS "
                                 "to the overview shown: the mail slice against the mail library reading the two "
                                 "accounts side by side on two threads; alternating rounds, best of %2 each, wall "
                                 "clock")
                      .arg(perAccount)
                      .arg(repeats));
    const FakeGmailServer server(mailbox());
    // The user and password in this copy serve both sides' logins.
    const FakeGmailState account = server.state();

    DecisionLedgerStore ledger(QDir(root.path()).filePath(QStringLiteral("ledger.json")));
    WibbeltStore store(ledger);
    store.changeConfig([](WibbeltConfig& config) {
        MailSettings settings;
        settings.enabled = true;
        settings.accounts = {accountOf(QStringLiteral("a1b2")), accountOf(QStringLiteral("c3d4"))};
        settings.writeTo(config);
    });
    MailStoreSetup setup;
    setup.cacheDir = QDir(root.path()).filePath(QStringLiteral("cache"));
    setup.logPath = QDir(root.path()).filePath(QStringLiteral("mail-sorted.jsonl"));
    // The account asked for is ignored, since both use the same login; the password is held by
    // copy.
    setup.password = [password = account.password](const QString&) { return std::optional<QString>(password); };
    setup.connect = transportsTo(server.port());
    MailStore& mail = store.attach<MailStore>(std::move(setup));

    // In milliseconds, and the worst of all rounds, whereas the two times keep their best round.
    qint64 longestStall = 0;
    double system = std::numeric_limits<double>::max();
    double peer = std::numeric_limits<double>::max();
    std::size_t peerCount = 0;
    const MailProfile profile = MailProfile::fromAccounts({QStringLiteral("owner@example.org")});
    for (int run = 0; run < repeats; ++run) {
        bench::StallMeter meter;
        meter.start();
        QElapsedTimer clock;
        clock.start();
        bool done = false;
        // The slice and the flag come in as parameters, not captures: a coroutine's frame keeps
        // its parameters, but a lambda's captures live in the lambda object. Both referred objects
        // must outlive the task, so `done` is declared before `running`.
        auto refreshing = [](MailStore& slice, bool& finished) -> QCoro::Task<> {
            co_await slice.refresh();
            finished = true;
        };
        // A QCoro task starts at once, so the work up to its first suspension already falls within
        // the clock and the stall meter.
        QCoro::Task<> running = refreshing(mail, done);
        // Waits as the application's event loop does: a loop that polls would take a core from
        // the readers.
        bench::waitUntil([&done] { return done; });
        // Read before the meter is stopped, so that stopping it does not count as refresh time.
        system = std::min(system, clock.nsecsElapsed() / 1e9);
        longestStall = std::max(longestStall, meter.stop());

        // One run per call; the best is taken across the rounds, which keeps the two sides
        // alternating.
        peer = std::min(peer, bench::timeBest(1, [&] {
                            // Sized up front: each thread writes only its own element and the
                            // vector never reallocates, so no lock is needed.
                            std::vector<KontoStand> stands(2);
                            const QStringList kontos{QStringLiteral("a1b2"), QStringLiteral("c3d4")};
                            std::vector<QThread*> readers;
                            for (std::size_t i = 0; i < stands.size(); ++i)
                                readers.push_back(QThread::create([&, i] {
                                    stands[i] = MailReader::kontoLesen(
                                        {kontos.at(qsizetype(i)), account.user, account.password}, profile,
                                        MailStore::readDays, transportsTo(server.port()));
                                }));
                            for (QThread* reader : readers)
                                reader->start();
                            // The stands may be read only after every wait has returned, and a
                            // QThread must not be deleted while it runs.
                            for (QThread* reader : readers) {
                                reader->wait();
                                delete reader;
                            }
                            std::vector<MailKopf> all;
                            for (const KontoStand& stand : stands)
                                all.insert(all.end(), stand.koepfe.begin(), stand.koepfe.end());
                            const MailOverview overview = MailOverview::fromHeads(all);
                            (void)overview;
                            peerCount = all.size();
                        }));
    }
    // Looks at the state after the last round. A reported problem fails the run even if the count
    // is full.
    if (mail.state().koepfe.size() != std::size_t(2 * perAccount) || !mail.state().problems.isEmpty())
        bench::fail(QStringLiteral("the slice read %1 headers").arg(mail.state().koepfe.size()));
    if (peerCount != std::size_t(2 * perAccount))
        bench::fail(QStringLiteral("the library read %1 headers").arg(peerCount));
    // The ratio compares the two best times; the stall appears only in the text beside it.
    bench::report(
        QStringLiteral("mail_refresh"), system, peer,
        QStringLiteral("the mail library, the two accounts on two threads"),
        bench::Aim::ratioAtMost(
            1, QStringLiteral("GUI thread's longest stall %1 ms, for reference under 50 ms").arg(longestStall)));
    return 0;
}
