/*
 * Runs a MailStore filled by seed() through the tasks a page asks of it: overview, reading,
 * search, drafts, sort plan, actions and undo. init() builds a fresh fixture, store and
 * configuration for each test and data row; the test seeds, lets the fixture await the store's
 * coroutines and reads the outcome from state(). The connect handler counts its calls and throws,
 * and cleanup() wants the count at zero, so the tests also prove that demo mail asks for no
 * connection. Seeding comes before any other call that expects demo data, and a result may be read
 * only once its task has been awaited.
 */
#include "MailKit/ImapError.h"
#include "MailKit/MailActionLog.h"
#include "MailKit/MailEntwurfProblem.h"
#include "Tavrin/Mail/MailStore.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/MailTestData.h"
#include "tests/support/HeldIoPool.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;
using namespace tavrin::test::mailtest;

namespace {

// Keeps the order of the list, so a comparison with the result checks the sorting as well as the
// choice of mails.
QList<qint64> uidsOf(const std::vector<MailKopf>& koepfe)
{
    QList<qint64> uids;
    for (const MailKopf& kopf : koepfe)
        uids << kopf.uid;
    return uids;
}

// The uid must be in the list, since the iterator is dereferenced without a look at end(). The
// reference points into koepfe and holds only as long as that vector stays unchanged.
const MailKopf& byUid(const std::vector<MailKopf>& koepfe, qint64 uid)
{
    return *std::find_if(koepfe.begin(), koepfe.end(), [uid](const MailKopf& kopf) { return kopf.uid == uid; });
}

} // namespace

// The demo mail of a test instance: the pages' data without any account, and nothing online.
class MailDemoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::StoreFixture> m_fixture;
    // Built on the fixture's store, so it is declared after the fixture and destroyed before it.
    std::unique_ptr<MailStore> m_mail;
    int m_connections = 0;

    // The order counts: "demo" is the front account, which the refusal test switches to read-only,
    // and "pri1" is the second, which gets mails 103, 106, 107 and 108.
    std::vector<MailSettings::Account> twoAccounts() const
    {
        return {accountOf("demo", false, "owner@example.org"), accountOf("pri1", false, "private@example.org")};
    }

private Q_SLOTS:
    // QtTest calls this before each data row too, so no row sees what an earlier one sorted,
    // searched or undid.
    void init()
    {
        m_fixture = std::make_unique<test::StoreFixture>();
        m_connections = 0;
        MailStoreSetup setup;
        setup.cacheDir = m_fixture->root() + "/cache";
        setup.logPath = m_fixture->root() + "/mail-sorted.jsonl";
        setup.networkAllowed = true; // demo mail must stay off line all the same
        // A password is at hand for whichever account asks, so a missing one cannot be the reason
        // that no connection is made.
        setup.password = [](const QString&) { return std::optional<QString>("pw"); };
        // Counts before it throws: an attempt whose error the store swallowed would still show in
        // cleanup().
        setup.connect = [this]() -> std::unique_ptr<ImapTransport> {
            ++m_connections;
            throw ImapError::closed();
        };
        m_mail = std::make_unique<MailStore>(m_fixture->store(), std::move(setup));
        // The configuration has both accounts in every test, whatever list a test then hands to
        // seed().
        m_fixture->store().changeConfig([this](WibbeltConfig& config) {
            test::mailIn(config)->enabled = true;
            test::mailIn(config)->accounts = twoAccounts();
        });
    }
    void cleanup()
    {
        QCOMPARE(m_connections, 0);
        // The store goes first, while the fixture's store it was built on still exists.
        m_mail.reset();
        m_fixture.reset();
    }

    void accountsOfTheDemo_data()
    {
        QTest::addColumn<bool>("withAccounts");
        QTest::addColumn<QStringList>("onB");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("two accounts") << true << QStringList{"103", "106", "107", "108"} << "demo"
                                      << "pri1";
        // Without accounts a and b are both "demo", so the four uids in onB make no difference and
        // all ten mails fall to that one key, although the configuration still lists two accounts.
        QTest::newRow("none") << false << QStringList{"103", "106", "107", "108"} << "demo"
                              << "demo";
    }
    void accountsOfTheDemo()
    {
        QFETCH(bool, withAccounts);
        QFETCH(QStringList, onB);
        QFETCH(QString, a);
        QFETCH(QString, b);
        m_mail->seed(withAccounts ? twoAccounts() : std::vector<MailSettings::Account>{});
        const MailState& state = m_mail->state();
        QVERIFY(state.seeded);
        QCOMPARE(state.koepfe.size(), std::size_t(10));
        // In the row with two accounts 103 is in onB and must belong to "pri1", while 101 is not
        // and must belong to "demo".
        for (const MailKopf& kopf : state.koepfe)
            QCOMPARE(kopf.konto, onB.contains(QString::number(kopf.uid)) ? b : a);
        // Six planned rows, of which only three are moves; the sorting test below counts on both
        // numbers.
        QCOMPARE(state.plan.size(), std::size_t(6));
        QCOMPARE(state.moves().size(), std::size_t(3));
        QCOMPARE(state.runs.size(), std::size_t(2));
        QCOMPARE(state.runs.front().konten, QStringList{b});
        // Newest first: 111, 110, 101, 102, 103, 104, 106, 105, 107, 108. The answers are one
        // per conversation (110 hides the older 101), the sender the owner wrote to first; the
        // invoices carry money; the build service's two notices outnumber the hosting bill's
        // one, the shop's two offers the magazine's one.
        const MailOverview& overview = state.overview;
        QCOMPARE(uidsOf(overview.antwort), (QList<qint64>{110, 111, 102}));
        QCOMPARE(uidsOf(overview.geld), (QList<qint64>{110, 101, 103}));
        QCOMPARE(uidsOf(overview.neu), (QList<qint64>{103, 104}));
        // An entry of the overview must equal the header in koepfe in full, not just by uid, or a
        // page would show two versions of one mail.
        for (const auto* list : {&overview.antwort, &overview.geld, &overview.neu})
            for (const MailKopf& kopf : *list)
                QCOMPARE(kopf, byUid(state.koepfe, kopf.uid));
        QCOMPARE(overview.hinweise,
                 (std::vector<SenderGruppe>{
                     {u"no-reply@builds.example.com"_qs, 2, 1, byUid(state.koepfe, 104).datum, {a}},
                     {u"billing@hosting.example.com"_qs, 1, 1, byUid(state.koepfe, 103).datum, {b}}}));
        // The count goes before the date: the shop's two offers, dated as 107, lead the magazine's
        // one, dated as 106, though 106 is the newer mail.
        QCOMPARE(overview.weg,
                 (std::vector<SenderGruppe>{
                     {u"angebote@laden.example.de"_qs, 2, 1, byUid(state.koepfe, 107).datum, {b}},
                     {u"newsletter@stadtmagazin.example.org"_qs, 1, 1, byUid(state.koepfe, 106).datum, {b}}}));
        QCOMPARE(overview.erledigt, 0);
    }

    // The start reads the sort log and the action log on the pool; the demo seeded before those
    // readings come back keeps its runs, and shows no entry of the logs on this computer.
    void readingsBegunBeforeTheSeedLeaveTheDemoAlone()
    {
        // An entry in the real log file, written before the store reads it. If the late reading
        // won over the seed, this entry would turn up in state().actions.
        MailActionLog(m_fixture->root() + "/mail-sorted.actions.jsonl")
            .append(
                doneEntry(QStringLiteral("ID-1"), QStringLiteral("2026-03-02T10:00:00Z"), QStringLiteral("demo"), 7));
        // Declared outside the block below, so the tasks outlive the hold on the pool and can be
        // awaited afterwards.
        std::vector<QCoro::Task<>> readings;
        {
            // Holds the readings back until the end of this block. Both begin before seed() and
            // can come back only after it, which is the order the test is about.
            test::HeldIoPool held;
            readings.push_back(m_mail->sortPlan().loadRuns());
            readings.push_back(m_mail->actions().loadActions());
            m_mail->seed(twoAccounts());
        }
        // Both readings must have ended before the checks; otherwise the state could look right
        // only because the logs had not come in yet.
        for (QCoro::Task<>& reading : readings)
            m_fixture->await(std::move(reading));
        QCOMPARE(m_mail->state().runs.size(), std::size_t(2));
        QCOMPARE(m_mail->state().runs.front().konten, QStringList{"pri1"});
        QVERIFY(m_mail->state().actions.isEmpty());
    }

    void readsTheDemoTexts()
    {
        m_mail->seed(twoAccounts());
        // Two ways to have no text: 109 is not among the ten headers at all, while 103 is one of
        // them, on "pri1", and still answers with the same error.
        QCOMPARE(failureOf(*m_fixture, m_mail->conversations().readOne(QStringLiteral("demo"), 109)),
                 QString::fromUtf8(ImapError::notFound().what()));
        QCOMPARE(failureOf(*m_fixture, m_mail->conversations().readOne(QStringLiteral("pri1"), 103)),
                 QString::fromUtf8(ImapError::notFound().what()));
        std::optional<MailVolltext> full;
        // Captures nothing and takes all it needs as parameters: a coroutine keeps its parameters
        // in its own frame, but captures stay in the lambda object, which may be gone when it
        // resumes. The referenced store and result outlive the await.
        auto reading = [](MailStore& mail, std::optional<MailVolltext>& out) -> QCoro::Task<> {
            const QString account = QStringLiteral("demo");
            out = co_await mail.conversations().readOne(account, 101);
        };
        m_fixture->await(reading(*m_mail, full));
        QVERIFY(full);
        QCOMPARE(full->anhaenge, QStringList{"october.pdf"});
        QCOMPARE(full->an, QString("owner@example.org"));
        QVERIFY(full->prompt);

        QList<MailFadenKopf> heads;
        auto conversation = [](MailStore& mail, QList<MailFadenKopf>& out) -> QCoro::Task<> {
            const QString account = QStringLiteral("demo");
            out = co_await mail.conversations().conversationHeads(account, 110);
        };
        m_fixture->await(conversation(*m_mail, heads));
        // The overview shows only 110 for this conversation; here its older mail 101 comes along.
        QCOMPARE(heads.size(), 2);
        QCOMPARE(heads.front().uid, qint64(101)); // the question came first, 110 followed it
        QVERIFY(heads.front().datum < heads.back().datum);
    }

    // Every demo text carries its Date header as a real mail does, at its header's time, so a
    // page shows each mail's date in one form.
    void demoTextsAreDatedAsTheirHeaders()
    {
        m_mail->seed(twoAccounts());
        for (const qint64 uid : {101, 102, 110, 111}) {
            QList<MailFadenEintrag> entries;
            auto reading = [](MailStore& mail, qint64 one, QList<MailFadenEintrag>& out) -> QCoro::Task<> {
                const QString account = QStringLiteral("demo");
                out = co_await mail.conversations().readConversation(account, one);
            };
            m_fixture->await(reading(*m_mail, uid, entries));
            QVERIFY(!entries.isEmpty());
            for (const MailFadenEintrag& entry : std::as_const(entries)) {
                const QDateTime written = QDateTime::fromString(entry.mail.datum, Qt::RFC2822Date);
                QVERIFY2(written.isValid(), qPrintable(entry.mail.datum));
                // Compares instants in whole seconds, because an RFC 2822 date has no milliseconds
                // and may carry another offset than the header's time.
                QCOMPARE(written.toSecsSinceEpoch(), entry.kopf.datum.toSecsSinceEpoch());
            }
        }
    }

    void aDemoSearchLooksAtSubjects()
    {
        m_mail->seed(twoAccounts());
        // Upper case on purpose: the search must find subjects regardless of case.
        m_fixture->await(m_mail->search(QStringLiteral("INVOICE")));
        QStringList found;
        for (const MailTreffer& hit : *m_mail->state().hits)
            found << QString::number(hit.uid);
        // The hits stand by rising uid, not newest first as the overview does, where 110 comes
        // before 101.
        QCOMPARE(found, QStringList({"101", "103", "110"}));
        QVERIFY(!m_mail->state().searching);
    }

    void aDemoDraftIsOnlyChecked()
    {
        // The draft begins with an empty betreff. Filling that one field turns the refusal into
        // success, and cleanup() then confirms that saving opened no connection.
        m_mail->seed(twoAccounts());
        MailEntwurf entwurf{"owner@example.org", "Owner", "lena@client.example.com", "", "Thanks", std::nullopt, {}};
        QCOMPARE(failureOf(*m_fixture, m_mail->conversations().saveDraft(QStringLiteral("demo"), entwurf)),
                 QString::fromUtf8(MailEntwurfProblem(MailEntwurfProblem::Kind::betreff).what()));
        entwurf.betreff = "Re: Question";
        QCOMPARE(failureOf(*m_fixture, m_mail->conversations().saveDraft(QStringLiteral("demo"), entwurf)),
                 QString("(no failure)"));
    }

    void theDemoPlanStaysAndRunsLocally()
    {
        m_mail->seed(twoAccounts());
        m_mail->sortPlan().openPlan();
        m_fixture->await(m_mail->sortPlan().makePlan());
        // Handles the queued calls only after makePlan(), so the dry run meets a finished plan;
        // the six rows must survive both.
        QVERIFY(test::handleQueuedCalls(m_mail.get())); // a dry run the opening queued
        QCOMPARE(m_mail->state().plan.size(), std::size_t(6));
        // A row is named by account and uid. Of the three moves this leaves two ticked, hence two
        // confirmed below.
        m_mail->sortPlan().setTicked("pri1:107", false);
        m_fixture->await(m_mail->sortPlan().runSort());
        const MailState& state = m_mail->state();
        QVERIFY(state.sortResult);
        QCOMPARE(state.sortResult->bestaetigt, 2);
        QStringList left;
        for (const MailPlanZeile& row : state.plan)
            left << row.id();
        // Six rows less the two moved leave four: the unticked move 107 stays in the plan, beside
        // the three rows that were no moves.
        QCOMPARE(left, QStringList({"pri1:107", "demo:101", "demo:102", "pri1:103"}));
        QVERIFY(!state.sorting);

        // A run is named by its time. This one is still the first of the list after the sort
        // above, so front() is the run to look at.
        m_fixture->await(m_mail->sortPlan().undo(QStringLiteral("2026-11-09T09:20:30Z")));
        QVERIFY(m_mail->state().runs.front().zurueckgeholt);
        QCOMPARE(m_mail->state().undoResults.value("2026-11-09T09:20:30Z").bestaetigt, 1);
        QVERIFY(!m_mail->state().undoing);
    }

    void demoActionsAndTheirUndo_data()
    {
        QTest::addColumn<MailAktion>("aktion");
        QTest::newRow("done") << MailAktion::Erledigt;
        QTest::newRow("trash") << MailAktion::Papierkorb;
    }
    void demoActionsAndTheirUndo()
    {
        QFETCH(MailAktion, aktion);
        m_mail->seed(twoAccounts());
        // The search comes first so that there are hits to clear: the action must take its mails
        // out of the hits as well as out of the headers.
        m_fixture->await(m_mail->search(QStringLiteral("invoice")));
        bool done = false;
        auto acting = [](MailStore& mail, MailAktion a, bool& out) -> QCoro::Task<> {
            QCoro::Task<bool> acted = mail.actions().act(a, QStringLiteral("demo"), QList<qint64>{101, 110},
                                                         QStringLiteral("Question"));
            out = co_await acted;
        };
        m_fixture->await(acting(*m_mail, aktion, done));
        QVERIFY(done);
        // A reference to the store's living state, so the checks after the undo see the new values
        // without fetching it again.
        const MailState& state = m_mail->state();
        QCOMPARE(state.actions.size(), 2);
        // Both entries come from one act() call and share its group.
        QCOMPARE(state.actions[0].gruppe, state.actions[1].gruppe);
        QCOMPARE(state.koepfe.size(), std::size_t(8));
        // The search found 101, 103 and 110; with two of them acted on, only 103 is left.
        QCOMPARE(state.hits->size(), 1);
        QVERIFY(state.lastAction);
        QVERIFY(!state.acting);

        m_fixture->await(m_mail->actions().undoActions(state.lastAction->entries));
        QCOMPARE(state.koepfe.size(), std::size_t(10));
        // The undo appends the mails it brings back instead of sorting them in: 110, the second
        // newest, now stands last.
        QCOMPARE(state.koepfe.back().uid, qint64(110));
        // The two entries stay in the list and are marked as taken back. An unset mark counts as
        // not taken back.
        QVERIFY(state.actions[0].zurueck.value_or(false) && state.actions[1].zurueck.value_or(false));
        QVERIFY(!state.lastAction);
    }

    void anActionIsRefusedWithoutProblem_data()
    {
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QList<qint64>>("uids");
        QTest::addColumn<bool>("actionsAllowed");
        QTest::newRow("no mails") << "demo" << QList<qint64>{} << true;
        QTest::newRow("unknown account") << "zzzz" << QList<qint64>{101} << true;
        // The uid is a real demo mail, so only the account's switch can be the reason for the
        // refusal.
        QTest::newRow("read-only account") << "demo" << QList<qint64>{101} << false;
    }
    void anActionIsRefusedWithoutProblem()
    {
        QFETCH(QString, konto);
        QFETCH(QList<qint64>, uids);
        QFETCH(bool, actionsAllowed);
        // Changes the configuration, while seed() below gets its usual list. The refusal therefore
        // shows that act() goes by the configured account.
        m_fixture->store().changeConfig(
            [&](WibbeltConfig& config) { test::mailIn(config)->accounts.front().actionsAllowed = actionsAllowed; });
        m_mail->seed(twoAccounts());
        // Starts as true, so the false checked below can only come from act().
        bool done = true;
        auto acting = [](MailStore& mail, QString k, QList<qint64> u, bool& out) -> QCoro::Task<> {
            QCoro::Task<bool> acted = mail.actions().act(MailAktion::Erledigt, k, u, QStringLiteral("x"));
            out = co_await acted;
        };
        m_fixture->await(acting(*m_mail, konto, uids, done));
        QVERIFY(!done);
        // A refusal leaves no trace: no header gone, no problem to show and no entry in the
        // actions.
        QCOMPARE(m_mail->state().koepfe.size(), std::size_t(10));
        QVERIFY(!m_mail->state().actionProblem);
        QVERIFY(m_mail->state().actions.isEmpty());
    }
};

TAVRIN_TEST(MailDemoTest)
#include "MailDemoTest.moc"
