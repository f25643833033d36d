/*
 * Drives mail reads, drafts, actions and undo through a MailStore connected to a fake Gmail
 * server, then checks both ends: labels, flags, commands and appended messages on the server, and
 * lists, last action and problem text in the store's state. Each test gets its own fixture, server
 * and store, with two accounts that both read the one mailbox, so a mail loaded for both has two
 * rows. The slice works in coroutines, which the fixture's await runs to their end before a test
 * looks at results. The last test needs none of this and checks a pure selection rule.
 */
#include "MailKit/ImapError.h"
#include "MailKit/MailActionLog.h"
#include "Tavrin/Mail/MailStore.h"
#include "common/Dates.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/MailTestData.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;
using namespace tavrin::test::mailtest;

namespace {

bool inInbox(const FakeGmailServer& server, qint64 uid)
{
    return server.state().mail(uid)->labels.contains(QStringLiteral("\\Inbox"));
}

} // namespace

// What the mail pages do to one mail through the slice, against the fake Gmail server.
class MailActionsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::StoreFixture> m_fixture;
    std::unique_ptr<FakeGmailServer> m_server;
    // Built on the fixture's store and the server's transports, so it has to be destroyed before
    // both; being declared last gives that order even without cleanup().
    std::unique_ptr<MailStore> m_mail;

    // The only log path the store is given. The list of actions lies in the same folder under a
    // name of its own, which theActionListShowsTheNewestFifty writes to directly.
    QString logPath() const { return m_fixture->root() + QStringLiteral("/mail-sorted.jsonl"); }

    // Runs one action to its end and returns what it reported. The subject is a fixed text, as no
    // test here depends on it.
    bool act(MailAktion aktion, const QString& konto, QList<qint64> uids)
    {
        bool done = false;
        // Everything comes in as a parameter because a coroutine's frame keeps its parameters but
        // not a lambda's captures. The two references stay valid since await returns only after
        // the task has ended.
        auto acting = [](MailStore& mail, MailAktion a, QString k, QList<qint64> u, bool& out) -> QCoro::Task<> {
            QCoro::Task<bool> acted = mail.actions().act(a, k, u, QStringLiteral("Subject"));
            out = co_await acted;
        };
        m_fixture->await(acting(*m_mail, aktion, konto, std::move(uids), done));
        return done;
    }

private Q_SLOTS:
    // QtTest calls this before every test function and again for each data row, so no row sees
    // labels or commands left by another.
    void init()
    {
        m_fixture = std::make_unique<test::StoreFixture>();
        FakeGmailState state;
        // All three mails start in the Inbox and without \Seen; the checks on reading and undo
        // rely on that.
        state.mails = {recent(41, "Carla <carla@example.net>", "Dinner on Friday?", 1),
                       recent(42, "Carla <carla@example.net>", "Your invoice is due", 2),
                       recent(43, "Carla <carla@example.net>", "Photos from the trip", 3)};
        m_server = std::make_unique<FakeGmailServer>(state);
        MailStoreSetup setup;
        setup.cacheDir = m_fixture->root() + QStringLiteral("/cache");
        setup.logPath = logPath();
        // Copies the password out of the local state, which is gone when init returns, and gives
        // it to whichever account asks.
        setup.password = [password = state.password](const QString&) { return std::optional<QString>(password); };
        setup.connect = transportsTo(*m_server);
        m_mail = std::make_unique<MailStore>(m_fixture->store(), std::move(setup));
        // The accounts arrive after the store was built, so it has to follow the configuration as
        // it changes. Each statement decodes the mail block and writes it back by itself, so the
        // second one starts from the first one's result.
        m_fixture->store().changeConfig([](WibbeltConfig& config) {
            test::mailIn(config)->enabled = true;
            test::mailIn(config)->accounts = {accountOf(first), accountOf(second)};
        });
    }
    void cleanup()
    {
        // The store goes first, since it works on the server and the fixture that are released
        // below.
        m_mail.reset();
        // The reads still under way connect to the server until they end.
        QVERIFY(test::waitForPoolWorkEnded());
        m_server.reset();
        m_fixture.reset();
    }

    void readsAMailAndItsConversation()
    {
        std::optional<MailVolltext> full;
        QList<MailFadenKopf> heads;
        auto reading = [](MailStore& mail, std::optional<MailVolltext>& text,
                          QList<MailFadenKopf>& conversation) -> QCoro::Task<> {
            // The key has to be that of a configured account, otherwise this read would end in
            // notFound as in withoutTheAccountNothingGoesOnline.
            QCoro::Task<MailVolltext> one = mail.conversations().readOne(QStringLiteral("a1b2"), 42);
            text = co_await one;
            QCoro::Task<QList<MailFadenKopf>> thread = mail.conversations().conversationHeads(QStringLiteral("a1b2"),
                                                                                              42);
            conversation = co_await thread;
        };
        m_fixture->await(reading(*m_mail, full, heads));
        QVERIFY(full);
        QCOMPARE(full->betreff, QStringLiteral("Your invoice is due"));
        // The three mails share a sender but no conversation, so 42 stands alone.
        QCOMPARE(heads.size(), 1);
        QCOMPARE(heads.front().uid, qint64(42));
        // Reading never marks a mail as seen.
        QVERIFY(!m_server->state().mail(42)->flags.contains(QStringLiteral("\\Seen")));
    }

    void withoutTheAccountNothingGoesOnline_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("konto");
        // Only the switch is off here; the account itself stays configured.
        QTest::newRow("mail off, known key") << false << first;
        QTest::newRow("unknown key") << true << QStringLiteral("ffff");
    }
    void withoutTheAccountNothingGoesOnline()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, konto);
        m_fixture->store().changeConfig([enabled](WibbeltConfig& config) { test::mailIn(config)->enabled = enabled; });
        QCOMPARE(failureOf(*m_fixture, m_mail->conversations().readOne(konto, 42)),
                 QString::fromUtf8(ImapError::notFound().what()));
        QCOMPARE(failureOf(*m_fixture, m_mail->conversations().replyBasis(konto, 42)),
                 QString::fromUtf8(ImapError::notFound().what()));
        // A mail missing on the server gives the same notFound text, so only the login count shows
        // that the refusal came before any connection.
        QCOMPARE(m_server->state().logins, 0);
    }

    void aDraftLandsInDrafts()
    {
        const MailEntwurf entwurf{QStringLiteral("owner@example.org"),
                                  QStringLiteral("Owner"),
                                  QStringLiteral("carla@example.net"),
                                  QStringLiteral("Re: Dinner on Friday?"),
                                  QStringLiteral("Friday works."),
                                  QStringLiteral("<m41@example.com>"),
                                  {}};
        // failureOf gives this text when the task ended without throwing, so the comparison stands
        // for success.
        QCOMPARE(failureOf(*m_fixture, m_mail->conversations().saveDraft(first, entwurf)),
                 QStringLiteral("(no failure)"));
        const FakeGmailState state = m_server->state();
        QCOMPARE(state.appended.size(), 1);
        QCOMPARE(state.appended.front().folder, QStringLiteral("[Gmail]/Drafts"));
        QVERIFY(state.appended.front().message.contains("In-Reply-To: <m41@example.com>"));
    }

    void doneLeavesTheListAndComesBack()
    {
        // Cut down to one account, because the second one would keep its own row of mail 42 and
        // upset the count below.
        m_fixture->store().changeConfig(
            [](WibbeltConfig& config) { test::mailIn(config)->accounts = {accountOf(first)}; });
        m_fixture->await(m_mail->refresh());
        QVERIFY(act(MailAktion::Erledigt, first, {42}));
        QVERIFY(!inInbox(*m_server, 42));
        QVERIFY(m_server->state().mail(42)->flags.contains(QStringLiteral("\\Seen")));
        // A reference to the live state: the checks after the undo see the new values through it.
        const MailState& state = m_mail->state();
        // Three mails were loaded and one was done, which leaves two.
        QCOMPARE(state.koepfe.size(), std::size_t(2));
        QVERIFY(state.lastAction);
        QVERIFY(!state.planAt);

        m_fixture->await(m_mail->actions().undoActions(state.lastAction->entries));
        QVERIFY(inInbox(*m_server, 42));
        QVERIFY(!m_server->state().mail(42)->flags.contains(QStringLiteral("\\Seen")));
        QVERIFY(std::any_of(state.koepfe.begin(), state.koepfe.end(), [](const MailKopf& k) { return k.uid == 42; }));
        QVERIFY(!state.lastAction);
        QVERIFY(!state.actionProblem);
        // The undo marks the existing entry as taken back and adds none of its own.
        QCOMPARE(state.actions.size(), 1);
        QCOMPARE(state.actions.front().zurueck, std::optional<bool>(true));
    }

    // Entries gathered from two accounts each go back on their own account.
    void anUndoActsPerAccount()
    {
        QVERIFY(act(MailAktion::Erledigt, first, {41}));
        // Copied now, because the next action replaces lastAction.
        const QList<MailActionEntry> ofFirst = m_mail->state().lastAction->entries;
        QVERIFY(act(MailAktion::Erledigt, second, {43}));
        const QList<MailActionEntry> ofSecond = m_mail->state().lastAction->entries;
        QVERIFY(!inInbox(*m_server, 41) && !inInbox(*m_server, 43));

        m_fixture->await(m_mail->actions().undoActions(ofFirst + ofSecond));
        QCOMPARE(m_mail->state().actionProblem, std::optional<QString>());
        QVERIFY(inInbox(*m_server, 41));
        QVERIFY(inInbox(*m_server, 43));
    }

    void anEntryAlreadyTakenBackIsSkipped()
    {
        QVERIFY(act(MailAktion::Erledigt, first, {41}));
        const QList<MailActionEntry> entries = m_mail->state().lastAction->entries;
        m_fixture->await(m_mail->actions().undoActions(entries));
        // Clears the commands of the action and the first undo, so the count below covers the
        // second undo alone.
        m_server->update([](FakeGmailState& state) { state.commands.clear(); });
        // These copies date from before the first undo, so nothing in them tells that they were
        // already taken back.
        m_fixture->await(m_mail->actions().undoActions(entries));
        QVERIFY(!m_mail->state().actionProblem);
        // Skipping is silent: no STORE is sent and no problem is reported.
        QCOMPARE(countOf(m_server->state().commands, "STORE"), 0);
    }

    // The failure leaves the lists alone and starts a read of the server's own state, which
    // may land before the waiting loop returns: the lists are taken as the action ends.
    void aFailedActionChangesNothingHere()
    {
        m_fixture->await(m_mail->refresh());
        const std::size_t loaded = m_mail->state().koepfe.size();
        QVERIFY(loaded > 0);
        // From here on the server no longer has mail 42, while the store still lists it from the
        // refresh.
        m_server->update([](FakeGmailState& state) { state.faults.vanishedUids = {42}; });
        bool readAgain = false;
        // Context object of the connection: it is destroyed before readAgain, also when a check
        // returns early, and takes the lambda with its reference along.
        const QObject watching;
        connect(m_mail.get(), &MailStore::readingChanged, &watching,
                [this, &readAgain] { readAgain = readAgain || m_mail->state().reading; });
        // Starts as true, so the check for false proves that the action reported its failure.
        bool done = true;
        std::optional<MailState> after;
        auto acting = [](MailStore& mail, bool& out, std::optional<MailState>& kept) -> QCoro::Task<> {
            QCoro::Task<bool> acted = mail.actions().act(MailAktion::Papierkorb, first, {42},
                                                         QStringLiteral("Subject"));
            out = co_await acted;
            kept = mail.state();
        };
        m_fixture->await(acting(*m_mail, done, after));
        QVERIFY(!done);
        QVERIFY(after);
        QCOMPARE(after->actionProblem, std::optional<QString>(QString::fromUtf8(ImapError::notFound().what())));
        QCOMPARE(after->koepfe.size(), loaded);
        QVERIFY(!after->lastAction);
        QVERIFY(!after->acting);
        QVERIFY(!after->reading);

        // Waits for a read that has both begun and ended. Checking only that none is running would
        // pass at once, before the read starts.
        QTRY_VERIFY_WITH_TIMEOUT(readAgain && !m_mail->state().reading, 20000);
        const std::vector<MailKopf>& shown = m_mail->state().koepfe;
        QVERIFY(std::none_of(shown.begin(), shown.end(), [](const MailKopf& k) { return k.uid == 42; }));
        // Both accounts had a row for mail 42, so one vanished mail takes two rows away.
        QCOMPARE(shown.size(), loaded - 2);
    }

    void theActionListShowsTheNewestFifty()
    {
        // Writes to the file the store reads its actions from, which ties this test to that file
        // name.
        const MailActionLog log(QFileInfo(logPath()).path() + QStringLiteral("/mail-sorted.actions.jsonl"));
        for (int i = 0; i < 51; ++i)
            log.append(doneEntry(QStringLiteral("ID-%1").arg(i), dates::toIso8601(dates::now()), first, i));
        m_fixture->await(m_mail->actions().loadActions());
        // ID-0 to ID-50 are 51 entries; the oldest, ID-0, drops out and ID-50 comes first.
        QCOMPARE(m_mail->state().actions.size(), 50);
        QCOMPARE(m_mail->state().actions.front().id, QStringLiteral("ID-50"));
    }

    void touchedMails_data()
    {
        QTest::addColumn<MailAktion>("aktion");
        QTest::addColumn<QList<qint64>>("uids");
        // The two flags of a head say whether it is unread and whether it is in the Inbox. Mails 1
        // and 2 have one each, so done still has something to change; mail 3 has neither and is
        // left out, while trash takes it too.
        QTest::newRow("done: in the Inbox or unread") << MailAktion::Erledigt << QList<qint64>{1, 2};
        QTest::newRow("trash: all") << MailAktion::Papierkorb << QList<qint64>{1, 2, 3};
    }
    void touchedMails()
    {
        QFETCH(MailAktion, aktion);
        QFETCH(QList<qint64>, uids);
        const QList<MailFadenKopf> heads = {
            {1, "A", {}, false, true}, {2, "B", {}, true, false}, {3, "C", {}, false, false}};
        QCOMPARE(MailStoreActions::touched(aktion, heads), uids);
    }
};

TAVRIN_TEST(MailActionsTest)
#include "MailActionsTest.moc"
