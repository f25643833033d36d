#include "Tavrin/Mail/MailStore.h"
#include "MailKit/ImapError.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Mail/MailKeychain.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "common/Dates.h"
#include "portfolio-library/MailHeaderCache.h"
#include "portfolio-library/RorarodorTools.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/MailTestData.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/GitRepo.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/HandedCallouts.h"
#include "tests/support/store/StoreFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtTest>

#include <mutex>

#include <sys/stat.h>

using namespace tavrin;
using namespace tavrin::mail;
using namespace tavrin::test::mailtest;

namespace {

FakeGmailState mailbox()
{
    FakeGmailState state;
    state.mails = {recent(41, "Carla <carla@example.net>", "Dinner on Friday?", 1),
                   recent(42, "Bank <info@bank.example.net>", "Your invoice is due", 2),
                   recent(43, "Otto <otto@example.net>", "Photos from the trip", 3)};
    return state;
}

// The app passwords the slice reads, as the keychain would give them; changeable between reads.
class Passwords final {
public:
    void set(const QString& konto, std::optional<QString> password)
    {
        std::lock_guard lock(m_mutex);
        m_passwords[konto] = std::move(password);
    }
    std::optional<QString> get(const QString& konto) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_passwords.find(konto);
        return found == m_passwords.end() ? std::nullopt : found->second;
    }

private:
    mutable std::mutex m_mutex;
    std::map<QString, std::optional<QString>> m_passwords;
};

QStringList idsOf(const std::vector<MailKopf>& koepfe)
{
    QStringList ids;
    for (const MailKopf& kopf : koepfe)
        ids << kopf.id();
    ids.sort();
    return ids;
}

int modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

QStringList idsOf(const QList<MailTreffer>& hits)
{
    QStringList ids;
    for (const MailTreffer& hit : hits)
        ids << hit.id();
    return ids;
}

} // namespace

class MailStoreTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StoreFixture> m_fixture;
    std::unique_ptr<FakeGmailServer> m_server;
    std::shared_ptr<Passwords> m_passwords;
    std::shared_ptr<test::MemoryKeychain> m_keychain;
    std::unique_ptr<MailStore> m_mail;

    QString cacheDir() const { return test::homeDir() + QStringLiteral("/support/mail-headers"); }
    QString cacheFile(const QString& konto) const { return cacheDir() + QLatin1Char('/') + konto + ".json"; }

    void makeSlice(bool networkAllowed = true)
    {
        MailStoreSetup setup;
        setup.cacheDir = cacheDir();
        setup.logPath = test::homeDir() + QStringLiteral("/support/mail-sorted.jsonl");
        setup.networkAllowed = networkAllowed;
        setup.password = [passwords = m_passwords](const QString& konto) { return passwords->get(konto); };
        setup.connect = transportsTo(*m_server);
        m_mail = std::make_unique<MailStore>(m_fixture->store(), std::move(setup));
    }

    void configure(std::vector<MailSettings::Account> accounts, bool enabled = true)
    {
        m_fixture->store().changeConfig([&](WibbeltConfig& config) {
            test::mailIn(config)->enabled = enabled;
            test::mailIn(config)->accounts = std::move(accounts);
        });
    }

    void refresh() { m_fixture->await(m_mail->refresh()); }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<test::StoreFixture>();
        m_server = std::make_unique<FakeGmailServer>(mailbox());
        m_passwords = std::make_shared<Passwords>();
        m_passwords->set(first, m_server->state().password);
        m_passwords->set(second, m_server->state().password);
        m_keychain = std::make_shared<test::MemoryKeychain>();
        Keychain::install(m_keychain);
        makeSlice();
        configure({accountOf(first), accountOf(second)});
    }
    void cleanup()
    {
        m_mail.reset();
        // The reads still under way connect to the server until they end.
        QVERIFY(test::waitForPoolWorkEnded());
        m_server.reset();
        m_fixture.reset();
        Keychain::install(nullptr);
    }

    void readsEveryAccountSideBySide()
    {
        QList<bool> readingWhenTold;
        const QObject watching;
        connect(m_mail.get(), &MailStore::headersChanged, &watching,
                [this, &readingWhenTold] { readingWhenTold << m_mail->state().reading; });
        refresh();
        // One read, one word to the views, once the read is over.
        QCOMPARE(readingWhenTold, QList<bool>{false});
        const MailState& state = m_mail->state();
        QCOMPARE(idsOf(state.koepfe), QStringList({"a1b2:41", "a1b2:42", "a1b2:43", "c3d4:41", "c3d4:42", "c3d4:43"}));
        QVERIFY(state.problems.isEmpty());
        QVERIFY(state.readAt);
        QVERIFY(!state.reading);
        const MailOverview overview = MailOverview::fromHeads(state.koepfe);
        QCOMPARE(state.overview, overview);
        QCOMPARE(m_server->state().logins, 2);
        // Nothing the read did marked a mail as seen.
        for (const FakeGmailMail& mail : m_server->state().mails)
            QVERIFY(!mail.flags.contains(QStringLiteral("\\Seen")));
    }

    // The proposals of a read come with its overview: each account's two personal warnings,
    // newest first, less the one dismissed before the read.
    void aReadsProposalsLeaveTheDismissedOut()
    {
        m_server->update([](FakeGmailState& state) {
            for (FakeGmailMail mail :
                 {recent(44, "Host <alerts@host.example.net>", "New sign-in to your account", 1),
                  recent(45, "Registry <info@registry.example.net>", "Action required: renew", 2)}) {
                mail.raw.replace("List-Id: <news.example.com>\r\n", ""); // not a mailing list
                state.mails.append(mail);
            }
        });
        m_fixture->await(m_mail->dismissProposal(QStringLiteral("a1b2:44")));
        refresh();
        QStringList shown;
        for (const MailVorschlag& proposal : m_mail->state().proposals)
            shown << proposal.id();
        QCOMPARE(shown, QStringList({"c3d4:44", "a1b2:45", "c3d4:45"}));
    }

    // A failed read or a missing password keeps the account's headers and says why; a clean
    // read later takes the problem away.
    void aFailedAccountKeepsItsHeaders_data()
    {
        QTest::addColumn<std::optional<QString>>("password");
        QTest::addColumn<QString>("problem");
        QTest::newRow("rejected password")
            << std::optional<QString>(QStringLiteral("wrong")) << QString::fromUtf8(ImapError::authFailed().what());
        QTest::newRow("no password") << std::optional<QString>()
                                     << QStringLiteral(
                                            "No app password in the keyring. Remove the account and add it again.");
    }
    void aFailedAccountKeepsItsHeaders()
    {
        QFETCH(std::optional<QString>, password);
        QFETCH(QString, problem);
        refresh();
        m_server->update([](FakeGmailState& state) { state.mails.removeLast(); });
        m_passwords->set(second, password);
        refresh();
        const MailState& state = m_mail->state();
        QCOMPARE(idsOf(state.koepfe), QStringList({"a1b2:41", "a1b2:42", "c3d4:41", "c3d4:42", "c3d4:43"}));
        QCOMPARE(state.problems, (QMap<QString, QString>{{second, problem}}));

        m_passwords->set(second, m_server->state().password);
        refresh();
        QCOMPARE(idsOf(m_mail->state().koepfe), QStringList({"a1b2:41", "a1b2:42", "c3d4:41", "c3d4:42"}));
        QVERIFY(m_mail->state().problems.isEmpty());
    }

    void withoutAccountsNothingChanges_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("withAccounts");
        QTest::newRow("mail off") << false << true;
        QTest::newRow("no accounts") << true << false;
    }
    void withoutAccountsNothingChanges()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, withAccounts);
        m_passwords->set(second, std::nullopt);
        refresh();
        const MailState before = m_mail->state();
        QCOMPARE(before.problems.size(), 1);
        configure(withAccounts ? std::vector{accountOf(first), accountOf(second)}
                               : std::vector<MailSettings::Account>{},
                  enabled);
        refresh();
        QCOMPARE(idsOf(m_mail->state().koepfe), idsOf(before.koepfe));
        QCOMPARE(m_mail->state().problems, before.problems);
        QCOMPARE(m_server->state().logins, 1);
    }

    void aTestInstanceNeverGoesOnline()
    {
        makeSlice(false);
        refresh();
        const QString text = QStringLiteral("A test instance never reaches a real account.");
        QCOMPARE(m_mail->state().problems, (QMap<QString, QString>{{QStringLiteral("-"), text}}));
        m_fixture->await(m_mail->search(QStringLiteral("invoice")));
        QCOMPARE(m_mail->state().searchProblem, std::optional<QString>(text));
        QVERIFY(!m_mail->state().hits);
        QCOMPARE(m_server->state().logins, 0);
    }

    void readsAskedForDuringAReadFoldIntoOne()
    {
        configure({accountOf(first)});
        QCoro::Task<> running = m_mail->refresh();
        QVERIFY(m_mail->state().reading);
        for (int i = 0; i < 3; ++i) {
            QCoro::Task<> asked = m_mail->refresh();
        }
        m_fixture->await(std::move(running));
        QTRY_COMPARE(m_server->state().logins, 2);
        QTRY_VERIFY(!m_mail->state().reading);
        // A further read would have been queued as the second one ended, and would be reading.
        QVERIFY(test::handleQueuedCalls(m_mail.get()));
        QVERIFY(!m_mail->state().reading);
        QCOMPARE(m_server->state().logins, 2);
    }

    // A caller that needs fresh headers while a read runs ends with that read and sees what it
    // brought; no second read starts for it. Without a read running it reads itself.
    void aFreshReadAwaitsTheReadThatRuns()
    {
        configure({accountOf(first)});
        QCoro::Task<> running = m_mail->refresh();
        QVERIFY(m_mail->state().reading);
        bool ended = false;
        QStringList seen;
        const auto asking = [&]() -> QCoro::Task<> {
            co_await m_mail->readFresh();
            ended = true;
            seen = idsOf(m_mail->state().koepfe);
        };
        QCoro::Task<> asked = asking();
        QVERIFY(!ended);
        m_fixture->await(std::move(asked));
        QVERIFY(!m_mail->state().reading);
        QCOMPARE(seen.size(), 3);
        m_fixture->await(std::move(running));
        QVERIFY(test::handleQueuedCalls(m_mail.get()));
        QVERIFY(!m_mail->state().reading);
        QCOMPARE(m_server->state().logins, 1);

        m_fixture->await(m_mail->readFresh());
        QCOMPARE(m_server->state().logins, 2);
    }

    // An account removed while its read runs keeps neither headers, problem nor cache file.
    void anAccountRemovedDuringTheReadLeavesNothing()
    {
        configure({accountOf(first, true), accountOf(second, true)});
        m_passwords->set(second, QStringLiteral("wrong"));
        QCoro::Task<> running = m_mail->refresh();
        configure({accountOf(first, true)});
        m_fixture->await(std::move(running));
        QCOMPARE(idsOf(m_mail->state().koepfe), QStringList({"a1b2:41", "a1b2:42", "a1b2:43"}));
        QVERIFY(m_mail->state().problems.isEmpty());
        QVERIFY(QFileInfo::exists(cacheFile(first)));
        QVERIFY(!QFileInfo::exists(cacheFile(second)));
    }

    // Only accounts whose agents switch is on are in the cache, owner-only and without texts.
    void theCacheFollowsTheAgentsSwitch()
    {
        configure({accountOf(first, true), accountOf(second, false)});
        refresh();
        QVERIFY(QFileInfo::exists(cacheFile(first)));
        QVERIFY(!QFileInfo::exists(cacheFile(second)));
        QCOMPARE(modeOf(cacheFile(first)), 0600);
        QCOMPARE(modeOf(cacheDir()), 0700);
        const auto cache = MailHeaderCache::load(cacheFile(first));
        QVERIFY(cache);
        QCOMPARE(cache->rows.size(), std::size_t(3));
        QCOMPARE(cache->address, QStringLiteral("owner@example.org"));
        QVERIFY(!test::readFile(cacheFile(first)).contains("Hello"));

        // An existing file stays as it is; a switch turned off removes its file at once.
        configure({accountOf(first, true), accountOf(second, true)});
        const QByteArray kept = test::readFile(cacheFile(first));
        m_fixture->await(m_mail->applyAgentSwitches());
        QCOMPARE(test::readFile(cacheFile(first)), kept);
        QVERIFY(QFileInfo::exists(cacheFile(second)));
        configure({accountOf(first, false), accountOf(second, true)});
        m_fixture->await(m_mail->applyAgentSwitches());
        QVERIFY(!QFileInfo::exists(cacheFile(first)));
        QVERIFY(QFileInfo::exists(cacheFile(second)));
        configure({accountOf(first, true), accountOf(second, true)}, false);
        m_fixture->await(m_mail->applyAgentSwitches());
        QVERIFY(!QFileInfo::exists(cacheFile(second)));
    }

    // What the MCP server's mail tool reads back from the cache: the subjects of the account
    // whose agents switch is on, never a mail's text, nothing of the other account.
    void theMcpToolReadsTheCache()
    {
        configure({accountOf(first, true), accountOf(second, false)});
        refresh();
        const RorarodorTools tools([] { return Portfolio::load({}); }, std::nullopt, cacheDir(), std::nullopt);
        const RorarodorTools::Result read = tools.call(QStringLiteral("mail_headers"), {}, std::nullopt);
        QVERIFY2(!read.isError, qPrintable(read.text));
        QVERIFY2(read.text.contains(QStringLiteral("Your invoice is due")), qPrintable(read.text));
        QVERIFY(read.text.contains(QStringLiteral("a1b2:42")));
        QVERIFY(!read.text.contains(QStringLiteral("c3d4:")));
        QVERIFY(!read.text.contains(QStringLiteral("Hello")));
    }

    // An incident mail is checked against the project's clone; a later text without an incident
    // leaves the finding as it was.
    void secretIncidentsAreCheckedLocally()
    {
        const test::GitRepo repo(test::homeDir() + QStringLiteral("/Portfolio/shop"));
        repo.commit(QStringLiteral("tests/key.pem"), "-----BEGIN RSA PRIVATE KEY-----\nx\n", QStringLiteral("leak"));
        const QString commit =
            QString::fromUtf8(repo.git({QStringLiteral("rev-parse"), QStringLiteral("HEAD")})).trimmed();
        m_fixture->store().setCachedFolders(
            {{QUuid::createUuid(), QStringLiteral("shop"), repo.path(), std::nullopt, true}});
        const QString text = QStringLiteral(
                                 "1 INTERNAL SECRET INCIDENT DETECTED!\n\nGeneric Private Key\n\nowner/ shop (commit ")
            + commit.left(7) + QStringLiteral(")");
        m_fixture->await(m_mail->aids().checkSecretIncidents({{QStringLiteral("a1b2:7"), text}}));
        const SecretFinding expected{{QStringLiteral("tests/key.pem: named like test data, nothing else names it.")},
                                     true};
        QCOMPARE(m_mail->state().secretFindings.value(QStringLiteral("a1b2:7")), expected);
        m_fixture->await(m_mail->aids().checkSecretIncidents({{QStringLiteral("a1b2:7"), QStringLiteral("Thanks!")}}));
        QCOMPARE(m_mail->state().secretFindings.value(QStringLiteral("a1b2:7")), expected);
    }

    // The cache fills the list at once; opening it reads again only once the headers are old.
    void openingTheListReadsStaleHeaders_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("reads");
        QTest::newRow("299 s") << 299 << false;
        QTest::newRow("301 s") << 301 << true;
    }
    void openingTheListReadsStaleHeaders()
    {
        QFETCH(int, age);
        QFETCH(bool, reads);
        makeSlice(false); // a read shows as the test instance's problem
        MailHeaderCache cache{.konto = first,
                              .address = QStringLiteral("owner@example.org"),
                              .at = dates::now().addSecs(-age),
                              .agentsAllowed = true,
                              .rows = {}};
        MailHeaderCache::Row row{.konto = first,
                                 .uid = 7,
                                 .von = QStringLiteral("x@example.net"),
                                 .name = QStringLiteral("X"),
                                 .betreff = QStringLiteral("Hi"),
                                 .datum = dates::now(),
                                 .ungelesen = true,
                                 .topf = QStringLiteral("seltsam"),
                                 .geld = false,
                                 .eigene = false,
                                 .bekannt = true,
                                 .thread = QStringLiteral("T7")};
        cache.rows = {row};
        cache.write(cacheDir());
        m_fixture->await(m_mail->openList());
        QCOMPARE(idsOf(m_mail->state().koepfe), QStringList({"a1b2:7"}));
        QCOMPARE(m_mail->state().koepfe.front().topf, Topf::hinweis);
        QVERIFY(m_mail->state().readAt);
        QCOMPARE(m_mail->state().readAt->toSecsSinceEpoch(), cache.at.toSecsSinceEpoch());
        // The read of stale headers is queued: once it has run, a test instance shows its problem.
        QVERIFY(test::handleQueuedCalls(m_mail.get()));
        QCOMPARE(m_mail->state().problems.contains(QStringLiteral("-")), reads);
    }

    void theCacheWaitsForAnAccount()
    {
        configure({});
        MailHeaderCache cache{.konto = first,
                              .address = QStringLiteral("owner@example.org"),
                              .at = dates::now(),
                              .agentsAllowed = true,
                              .rows = {}};
        cache.rows.push_back({.konto = first,
                              .uid = 7,
                              .von = {},
                              .name = {},
                              .betreff = QStringLiteral("Hi"),
                              .datum = dates::now(),
                              .ungelesen = false,
                              .topf = QStringLiteral("antwort"),
                              .geld = false,
                              .eigene = false,
                              .bekannt = false,
                              .thread = {}});
        cache.write(cacheDir());
        m_fixture->await(m_mail->loadCacheOnce());
        QVERIFY(m_mail->state().koepfe.empty());
        configure({accountOf(first)});
        m_fixture->await(m_mail->loadCacheOnce());
        QCOMPARE(idsOf(m_mail->state().koepfe), QStringList({"a1b2:7"}));
    }

    void searchesEveryAccountNewestFirst()
    {
        m_fixture->await(m_mail->search(QStringLiteral("  example.net  ")));
        const MailState& state = m_mail->state();
        QVERIFY(state.hits);
        QCOMPARE(state.hits->size(), 6);
        for (qsizetype i = 1; i < state.hits->size(); ++i)
            QVERIFY(state.hits->at(i - 1).datum >= state.hits->at(i).datum);
        QVERIFY(!state.searching);
        QVERIFY(!state.searchProblem);
        QVERIFY(m_server->state().commands.join().contains("X-GM-RAW \"example.net\""));

        m_fixture->await(m_mail->search(QStringLiteral(" \n ")));
        QVERIFY(!m_mail->state().hits);
    }

    void aFailedAccountsSearchIsReportedBesideTheOthersHits()
    {
        m_passwords->set(second, QStringLiteral("wrong"));
        m_fixture->await(m_mail->search(QStringLiteral("invoice")));
        QCOMPARE(idsOf(*m_mail->state().hits), QStringList({"a1b2:42"}));
        QCOMPARE(m_mail->state().searchProblem,
                 std::optional<QString>(QString::fromUtf8(ImapError::authFailed().what())));
    }

    // Only the newest search may show its result.
    void aNewerSearchOrAClearWins()
    {
        QCoro::Task<> older = m_mail->search(QStringLiteral("invoice"));
        QCoro::Task<> newer = m_mail->search(QStringLiteral("photos"));
        m_fixture->await(std::move(older));
        m_fixture->await(std::move(newer));
        QCOMPARE(idsOf(*m_mail->state().hits), QStringList({"a1b2:43", "c3d4:43"}));

        QCoro::Task<> cleared = m_mail->search(QStringLiteral("dinner"));
        m_mail->clearSearch();
        QVERIFY(!m_mail->state().searching);
        m_fixture->await(std::move(cleared));
        QVERIFY(!m_mail->state().hits);
        QVERIFY(!m_mail->state().searching);
    }

    void forgettingAnAccountLeavesNothingOfIt()
    {
        configure({accountOf(first, true), accountOf(second, true)});
        QVERIFY(MailKeychain::write(QStringLiteral("secret"), first));
        refresh();
        m_fixture->await(m_mail->search(QStringLiteral("invoice")));
        m_passwords->set(second, std::nullopt);
        refresh();
        QVERIFY(m_mail->state().problems.contains(second));

        m_fixture->await(m_mail->forget(first));
        m_fixture->await(m_mail->forget(second));
        QVERIFY(m_mail->state().koepfe.empty());
        QVERIFY(m_mail->state().overview.antwort.empty() && m_mail->state().overview.neu.empty());
        QVERIFY(m_mail->state().problems.isEmpty());
        QCOMPARE(m_mail->state().hits, std::optional<QList<MailTreffer>>(QList<MailTreffer>{}));
        QVERIFY(!MailKeychain::read(first));
        QVERIFY(!QFileInfo::exists(cacheFile(first)));
        QVERIFY(!QFileInfo::exists(cacheFile(second)));
    }

    void forgettingKeepsNoSearchAsNone()
    {
        refresh();
        m_fixture->await(m_mail->forget(first));
        QVERIFY(!m_mail->state().hits);
        QCOMPARE(idsOf(m_mail->state().koepfe), QStringList({"c3d4:41", "c3d4:42", "c3d4:43"}));
    }

    // A mail names its project by the callouts' routing words and becomes a callout, and a note
    // names the project's vault note: all through the read model, whoever fills it.
    void aMailReachesTheCalloutsThroughTheReadModel()
    {
        const auto project = [](const QString& name, const QString& path) {
            FolderCache row;
            row.id = QUuid::createUuid();
            row.displayName = name;
            row.path = path;
            return row;
        };
        m_fixture->store().setCachedFolders({project(QStringLiteral("Harbor Atlas"), QStringLiteral("/w/atlas")),
                                             project(QStringLiteral("Tide Tables"), QStringLiteral("/w/tide"))});
        QCOMPARE(m_mail->aids().projectGuess(QStringLiteral("Seekarte proofs"), QString()),
                 std::nullopt); // no callouts
        test::HandedCallouts handed;
        handed.targets = {{QStringLiteral("Harbor Atlas"), QStringLiteral("/w/atlas"), {QStringLiteral("seekarte")}}};
        handed.vocabulary = {{QStringLiteral("Tide Tables"), QStringLiteral("/w/tide"), {QStringLiteral("gezeiten")}}};
        handed.vaultNotes.insert(QStringLiteral("/w/atlas"), QStringLiteral("Projects/Harbor Atlas.md"));
        ProjectReadModel::forOwners(m_fixture->store()).provide<CalloutInbox>(&handed);
        m_fixture->store().attachOnce<CalloutDoor>().open(&handed);
        QCOMPARE(m_mail->aids().projectGuess(QStringLiteral("Seekarte proofs"), QString()),
                 std::optional(QStringLiteral("/w/atlas")));
        QCOMPARE(m_mail->aids().projectGuess(QStringLiteral("Gezeiten for May"), QString()),
                 std::optional(QStringLiteral("/w/tide")));
        QCOMPARE(m_mail->aids().vaultProjectLine(QStringLiteral("/w/atlas")),
                 std::optional(QStringLiteral("Project: [[Projects/Harbor Atlas]]")));
        QCOMPARE(m_mail->aids().vaultProjectLine(QStringLiteral("/w/tide")),
                 std::optional(QStringLiteral("Project: Tide Tables")));
        std::optional<QUuid> id;
        m_fixture->await([](MailStore* mail, std::optional<QUuid>* out) -> QCoro::Task<> {
            QCoro::Task<std::optional<QUuid>> storing = mail->aids().toCallout(
                first, 7, QStringLiteral("Proofs"), QStringLiteral("See the proofs."), QStringLiteral("/w/atlas"));
            *out = co_await storing;
        }(m_mail.get(), &id));
        QCOMPARE(handed.stored.size(), 1U);
        const Find& stored = handed.stored.front();
        QCOMPARE(id, std::optional(stored.id));
        QCOMPARE(stored.source, QStringLiteral("mail"));
        QCOMPARE(stored.title, QStringLiteral("Proofs"));
        QCOMPARE(stored.project, std::optional(QStringLiteral("/w/atlas")));
        QCOMPARE(stored.rawValue, QStringLiteral("See the proofs.\n\nMail: ") + first + QStringLiteral(":7"));
        ProjectReadModel::forOwners(m_fixture->store()).provide<CalloutInbox>(nullptr);
        CalloutDoor::closeOn(m_fixture->store(), &handed);
    }
};

TAVRIN_TEST(MailStoreTest)
#include "MailStoreTest.moc"
