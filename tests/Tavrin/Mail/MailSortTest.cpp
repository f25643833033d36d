/*
 * Drives the mail slice against a fake Gmail server and checks sort planning, the run with its
 * undo, and the saved dismissals. A test hands a server state to makeSlice, sets accounts in the
 * store's configuration where it sorts, and awaits the slice's tasks before it reads the state
 * they leave. What really moved is counted on the server, and saved dismissals are read back from
 * their file. Each test gets its own fixture, and cleanup takes down the slice, the pool's work,
 * the server and the fixture in that order.
 */
#include "MailKit/ImapError.h"
#include "MailKit/MailDismissLog.h"
#include "Tavrin/Mail/MailStore.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/MailTestData.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/HeldIoPool.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StatusLog.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;
using namespace tavrin::test::mailtest;

using Problems = QMap<QString, QString>;

namespace {

// `count` unread offers in Gmail's Promotions tab, one conversation each, a day apart at most.
FakeGmailState offers(int count)
{
    FakeGmailState state;
    for (int i = 0; i < count; ++i) {
        FakeGmailMail mail = recent(100 + i, "Shop <offers@shop.example.net>", "Offer " + QByteArray::number(i),
                                    1 + i % 5);
        // i % 5 gives offers 0, 5 and 10 the same last argument above; taking i seconds off sets
        // their dates apart.
        mail.internalDate = mail.internalDate.addSecs(-i);
        mail.category = QStringLiteral("promotions");
        state.mails.append(mail);
    }
    return state;
}

} // namespace

// The sort plan, the run and its undo through the slice, and the dismissed proposals.
class MailSortTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::StoreFixture> m_fixture;
    std::unique_ptr<FakeGmailServer> m_server;
    // Declared last so that it is destroyed first, before the server and the store it works with.
    std::unique_ptr<MailStore> m_mail;

    void makeSlice(FakeGmailState state, bool networkAllowed = true, QString logPath = {})
    {
        // The old slice has to go first, because its transports lead to the server that the next
        // line replaces.
        m_mail.reset();
        m_server = std::make_unique<FakeGmailServer>(std::move(state));
        MailStoreSetup setup;
        setup.cacheDir = m_fixture->root() + QStringLiteral("/cache");
        setup.logPath = logPath.isEmpty() ? m_fixture->root() + QStringLiteral("/mail-sorted.jsonl") : logPath;
        setup.networkAllowed = networkAllowed;
        // The password is copied when the lambda is made, so the lambda does not reach into the
        // server later. The second account is always handed a wrong one, which lets a test have
        // one account that plans and one that fails to log in.
        setup.password = [password = m_server->state().password](const QString& konto) {
            return konto == second ? std::optional<QString>(QStringLiteral("wrong")) : std::optional<QString>(password);
        };
        setup.connect = transportsTo(*m_server);
        m_mail = std::make_unique<MailStore>(m_fixture->store(), std::move(setup));
    }

    // Switches mail on and replaces the whole account list. The lambda refers to the parameter and
    // moves out of it, so it must run once and before changeConfig returns.
    void accounts(std::vector<MailSettings::Account> list)
    {
        m_fixture->store().changeConfig([&list](WibbeltConfig& config) {
            test::mailIn(config)->enabled = true;
            test::mailIn(config)->accounts = std::move(list);
        });
    }

    qsizetype inboxCount() const
    {
        // Kept in a local so that begin and end below belong to the same list.
        const auto mails = m_server->state().mails;
        return std::count_if(mails.begin(), mails.end(),
                             [](const FakeGmailMail& m) { return m.labels.contains(QStringLiteral("\\Inbox")); });
    }

private Q_SLOTS:
    void init() { m_fixture = std::make_unique<test::StoreFixture>(); }
    void cleanup()
    {
        // The slice goes first so that it starts no new work while the pool is being waited for.
        m_mail.reset();
        // The reads still under way connect to the server until they end.
        QVERIFY(test::waitForPoolWorkEnded());
        m_server.reset();
        m_fixture.reset();
    }

    // The second account's wrong password must cost only its own mails: the plan still holds the
    // four offers of the first, and the failure is filed under the second konto.
    void aPlanIsNewestFirstAndNamesFailedAccounts()
    {
        makeSlice(offers(4));
        accounts({accountOf(first), accountOf(second)});
        m_fixture->await(m_mail->sortPlan().makePlan());
        const MailState& state = m_mail->state();
        QCOMPARE(state.plan.size(), std::size_t(4));
        for (std::size_t i = 1; i < state.plan.size(); ++i)
            QVERIFY(state.plan[i - 1].kopf.datum >= state.plan[i].kopf.datum);
        QCOMPARE(state.moves().size(), std::size_t(4));
        QCOMPARE(state.planProblems,
                 (QMap<QString, QString>{{second, QString::fromUtf8(ImapError::authFailed().what())}}));
        // One failed account does not keep the plan from counting as read and getting its time.
        QVERIFY(state.planRead && state.planAt && !state.planning);
    }

    void planningWithoutMailOrOffLine_data()
    {
        QTest::addColumn<bool>("networkAllowed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<Problems>("problems");
        QTest::newRow("mail off") << true << false << Problems{};
        // With the network barred the problem belongs to no single account, so its key is "-".
        QTest::newRow("test instance") << false << true
                                       << QMap<QString, QString>{
                                              {"-", "A test instance never reaches a real account."}};
    }
    void planningWithoutMailOrOffLine()
    {
        QFETCH(bool, networkAllowed);
        QFETCH(bool, enabled);
        QFETCH(Problems, problems);
        makeSlice(offers(2), networkAllowed);
        accounts({accountOf(first)});
        // Has to come after accounts(), which switches mail on and would overwrite the row's
        // value.
        m_fixture->store().changeConfig([enabled](WibbeltConfig& config) { test::mailIn(config)->enabled = enabled; });
        m_fixture->await(m_mail->sortPlan().makePlan());
        QVERIFY(m_mail->state().plan.empty());
        QCOMPARE(m_mail->state().planProblems, problems);
        // planRead tells a finished plan without mails from one that was never made. The login
        // count then shows that neither case got as far as the server.
        QVERIFY(m_mail->state().planRead);
        QCOMPARE(m_server->state().logins, 0);
    }

    // A run holds at most 100 mails; one more starts nothing until one is unticked. What the
    // user unticked stays unticked after the run.
    void aRunSortsTheTickedAndCanBeUndone()
    {
        makeSlice(offers(101));
        accounts({accountOf(first)});
        m_fixture->await(m_mail->sortPlan().makePlan());
        // Planned mails start out ticked, so 101 offers put the run one over its limit.
        QCOMPARE(m_mail->state().ticked().size(), std::size_t(101));
        m_fixture->await(m_mail->sortPlan().runSort());
        QVERIFY(!m_mail->state().sortResult);
        QCOMPARE(inboxCount(), 101);

        // The plan is sorted newest first, so this is its oldest mail. The id is held in a
        // variable of its own because the run replaces the plan, and the id is needed again
        // afterwards.
        const QString kept = m_mail->state().plan.back().id();
        m_mail->sortPlan().setTicked(kept, false);
        m_fixture->await(m_mail->sortPlan().runSort());
        // A reference and not a copy: the checks after the undo read the new state through it.
        const MailState& state = m_mail->state();
        QVERIFY(state.sortResult);
        QCOMPARE(state.sortResult->bestaetigt, 100);
        QVERIFY(!state.sortProblem);
        QCOMPARE(inboxCount(), 1);
        QCOMPARE(state.runs.size(), std::size_t(1));
        QCOMPARE(state.runs.front().anzahl, 100);
        QCOMPARE(state.plan.size(), std::size_t(1)); // the fresh plan after the run
        // The mail kept back is still kept back in that plan.
        QCOMPARE(state.unticked, QSet<QString>{kept});
        QVERIFY(state.ticked().empty());

        // The outcome of an undo is filed under the run's id, and the run stays in the list,
        // marked as brought back. The inbox goes from the 1 mail kept back to 101 again.
        m_fixture->await(m_mail->sortPlan().undo(state.runs.front().id));
        QCOMPARE(state.undoResults.value(state.runs.front().id).bestaetigt, 100);
        QVERIFY(state.runs.front().zurueckgeholt);
        QVERIFY(!state.undoing);
        QCOMPARE(inboxCount(), 101);
    }

    void mailsOfAnAccountWithoutPasswordStay()
    {
        makeSlice(offers(3));
        accounts({accountOf(first)});
        m_fixture->await(m_mail->sortPlan().makePlan());
        // The account disappears between plan and run, so three ticked mails are left whose konto
        // the settings no longer hold. The run leaves them in the inbox and reports them together
        // in one sentence.
        m_fixture->store().changeConfig([](WibbeltConfig& config) { test::mailIn(config)->accounts = {}; });
        m_fixture->await(m_mail->sortPlan().runSort());
        QCOMPARE(m_mail->state().sortProblem,
                 std::optional<QString>("3 mails stayed: their account has no app password in the keyring."));
        QCOMPARE(inboxCount(), 3);
    }

    void aDismissalIsKeptAndTakenBackOnce()
    {
        makeSlice(FakeGmailState{}, false);
        const QString file = m_fixture->root() + QStringLiteral("/mail-sorted.not-todo.json");
        m_fixture->await(m_mail->dismissProposal(QStringLiteral("a1b2:7")));
        // Dismissing the same id again must leave one entry in the file and the same id as the
        // last dismissed.
        m_fixture->await(m_mail->dismissProposal(QStringLiteral("a1b2:7")));
        QCOMPARE(MailDismissLog(file).load(), QSet<QString>{"a1b2:7"});
        QCOMPARE(m_mail->state().lastDismissed, std::optional<QString>("a1b2:7"));
        m_fixture->await(m_mail->dismissProposal(QStringLiteral("a1b2:8")));
        // Takes back a1b2:8 alone, the latest dismissal.
        m_fixture->await(m_mail->undoDismiss());
        QCOMPARE(MailDismissLog(file).load(), QSet<QString>{"a1b2:7"});
        // Only one step is remembered, so a second undo finds nothing to take back and a1b2:7
        // stays dismissed.
        m_fixture->await(m_mail->undoDismiss());
        QCOMPARE(MailDismissLog(file).load(), QSet<QString>{"a1b2:7"});
        QVERIFY(!m_mail->state().lastDismissed);
    }

    // Dismissals made one after the other without waiting: the file ends with the last set,
    // never with an earlier one whose write finished later.
    void quickDismissalsLeaveTheLastSetOnDisk()
    {
        makeSlice(FakeGmailState{}, false);
        const QString file = m_fixture->root() + QStringLiteral("/mail-sorted.not-todo.json");
        // With the file read beforehand, the loop below puts only the writes in competition with
        // each other.
        m_fixture->await(m_mail->loadDismissals());
        QSet<QString> expected;
        std::vector<QCoro::Task<>> saves;
        for (int i = 0; i < 40; ++i) {
            const QString id = QStringLiteral("a1b2:") + QString::number(i);
            expected.insert(id);
            // A QCoro task starts running when it is called, so keeping it without awaiting it
            // lets the next dismissal begin while earlier saves may still be under way.
            saves.push_back(m_mail->dismissProposal(id));
        }
        // Each save must have ended before the file is read, or the comparison could meet a set
        // that is only partly written out.
        for (QCoro::Task<>& save : saves)
            m_fixture->await(std::move(save));
        QCOMPARE(MailDismissLog(file).load(), expected);
    }

    // The file is read on the I/O pool: seeding returns while the pool is held and the file
    // unread, no proposal shows until it is read, and then the dismissed one stays out.
    void theDismissalFileIsNotReadOnTheCallersThread()
    {
        // This first slice keeps its log in a folder of its own without a dismissal file, so it
        // shows every proposal of the demo mail. That list is the yardstick for the second slice,
        // which uses the fixture's root.
        makeSlice(FakeGmailState{}, false, m_fixture->root() + QStringLiteral("/plain/mail-sorted.jsonl"));
        QVERIFY(QDir().mkpath(m_fixture->root() + QStringLiteral("/plain")));
        m_mail->seed({});
        m_fixture->await(m_mail->loadDismissals());
        QStringList all;
        for (const MailVorschlag& proposal : m_mail->state().proposals)
            all << proposal.id();
        // One proposal is dismissed below and all.mid(1) is expected to remain; with fewer than
        // two, the final comparison would pass on an empty list.
        QVERIFY(all.size() >= 2);

        makeSlice(FakeGmailState{}, false);
        const QString file = m_fixture->root() + QStringLiteral("/mail-sorted.not-todo.json");
        // The file is a JSON array of ids. It has to exist before the slice is seeded, since
        // seeding starts the read.
        test::writeFile(file, "[\"" + all.front().toUtf8() + "\"]");
        // Held before seeding, so the read cannot end until release(). If seeding read the file on
        // the calling thread, the set would already be there in the check below.
        test::HeldIoPool held;
        m_mail->seed({});
        // An optional without a value means not read yet, which differs from an empty set.
        // Proposals wait for it, so a dismissed one is not shown for a moment and then removed.
        QVERIFY(!m_mail->state().dismissed.has_value());
        QVERIFY(m_mail->state().proposals.empty());
        held.release();
        // The result arrives through the event loop, which this macro keeps running until the
        // condition holds or its time is up.
        QTRY_VERIFY(m_mail->state().dismissed.has_value());
        QStringList shown;
        for (const MailVorschlag& proposal : m_mail->state().proposals)
            shown << proposal.id();
        QCOMPARE(shown, all.mid(1));
    }

    // The set in memory changes all the same, but the user learns that it was not kept.
    void aFailedSaveOfDismissalsIsReported()
    {
        // An ordinary file stands where the log's folder should be, so nothing can be created
        // below it and the save must fail.
        const QString blocker = m_fixture->root() + QStringLiteral("/not-a-folder");
        test::writeFile(blocker, "x");
        makeSlice(FakeGmailState{}, false, blocker + QStringLiteral("/mail-sorted.jsonl"));
        // Has to exist before the dismissal, so that the status line is caught when the save
        // fails.
        test::StatusLog statuses(m_fixture->store());
        m_fixture->await(m_mail->dismissProposal(QStringLiteral("a1b2:7")));
        QVERIFY(m_mail->state().dismissed->contains(QStringLiteral("a1b2:7")));
        QCOMPARE(statuses.lines().size(), 1);
        QVERIFY2(statuses.lines().front().startsWith(QStringLiteral("⚠️ Mail dismissals not saved")),
                 qPrintable(statuses.lines().front()));
    }
};

TAVRIN_TEST(MailSortTest)
#include "MailSortTest.moc"
