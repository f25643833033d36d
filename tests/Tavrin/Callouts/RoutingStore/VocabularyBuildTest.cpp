/*
 * Drives the vocabulary builder, which asks the AI provider for aliases and tags of projects, on a
 * store with a chosen number of projects. The tests pin down how projects are split into batches
 * and groups, when entries of unknown projects are pruned, and what a failure, a tight limit or a
 * cancel leaves behind. A build sends prompts to the fake provider and puts the answers into the
 * PARA book and its file; the tests then compare prompts, book and status line. Answers have to be
 * queued before the build starts. They name projects as P1, P2 and so on, counted anew in each
 * batch.
 */
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/BlockingCall.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using test::FakeAIProvider;
using Operation = test::FakeAIProvider::Operation;

namespace {

// A store with `count` known projects p00, p01, … under <root>/w and the fake provider.
class VocabStore final {
public:
    // The project paths are only names; no folders are created for them here. Without withProvider
    // the store gets no AI provider, while m_provider exists all the same, so the accessors stay
    // usable.
    explicit VocabStore(int count, bool withProvider = true)
    {
        std::vector<FolderCache> projects;
        for (const QString& name : test::projectNames(count)) {
            FolderCache project;
            project.id = QUuid::createUuid();
            project.displayName = name;
            project.path = m_fixture.root() + u"/w/"_qs + name;
            projects.push_back(project);
        }
        m_fixture.store().setCachedFolders(projects);
        if (withProvider)
            m_fixture.store().setAIProvider(m_provider);
        m_callouts = &m_fixture.store().attachOnce<CalloutStore>();
        m_callouts->para().loadPara(QDir(m_fixture.root()).filePath(u"para.json"_qs));
    }
    Q_DISABLE_COPY_MOVE(VocabStore)

    CalloutStore& callouts() { return *m_callouts; }
    VocabularyBuilder& builder() { return m_callouts->vocabulary(); }
    FakeAIProvider& provider() { return *m_provider; }
    test::StoreFixture& fixture() { return m_fixture; }
    // Takes the last of the first index + 1 names: path(25) asks for 26 names and gets p25. This
    // relies on a name not depending on how many are asked for.
    QString path(int index) const { return m_fixture.root() + u"/w/"_qs + test::projectNames(index + 1).last(); }
    QString status() { return m_fixture.store().state().statusLine(); }
    // Returns only when the run is over. An empty `only` puts no limit on the projects, and the
    // default of 1000 batches is far above the five that the largest store here could fill.
    void build(bool force, std::optional<QSet<QString>> only = std::nullopt, qsizetype maxBatches = 1000)
    {
        m_fixture.await(builder().buildProjectVocabulary(force, std::move(only), maxBatches));
    }
    std::vector<FakeAIProvider::Call> calls() const { return m_provider->calls(); }

private:
    test::StoreFixture m_fixture;
    std::shared_ptr<FakeAIProvider> m_provider = std::make_shared<FakeAIProvider>();
    CalloutStore* m_callouts = nullptr;
};

// For P1 and new this gives {"P1": {"aliases": ["new"], "tags": ["t"]}}. Both texts go in
// unescaped, so they must not contain quotes or backslashes.
QString vocabAnswer(const QString& key, const QString& alias)
{
    return u"{\""_qs + key + u"\": {\"aliases\": [\""_qs + alias + u"\"], \"tags\": [\"t\"]}}"_qs;
}

} // namespace

class VocabularyBuildTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twentySixProjectsMakeTwoBatchesSentTogether()
    {
        // A batch holds 25 projects, so 26 make one batch of p00 to p24 and a second one with p25
        // alone.
        VocabStore store(26);
        // The two calls run at once: either may take either answer, so both answers fit both.
        const QString answer = u"{\"P1\": {\"aliases\": [\"first\"], \"tags\": []},"
                               u" \"P25\": {\"aliases\": [\"later\"], \"tags\": []}}"_qs;
        // Queued twice, once for each batch. In the batch of one project the P25 entry belongs to
        // nobody and has to be ignored.
        store.provider().answerText(Operation::Complete, answer);
        store.provider().answerText(Operation::Complete, answer);
        QList<qint64> done;
        // The signal also has to be expected when no progress is set, so the optional is tested
        // before it is read.
        connect(&store.builder(), &VocabularyBuilder::changed, this, [&] {
            if (const auto& progress = store.builder().vocabProgress()) {
                QCOMPARE(progress->total, 26);
                done << progress->done;
            }
        });
        store.build(false);
        QCOMPARE(store.calls().size(), size_t(2));
        QStringList prompts{store.calls().at(0).input, store.calls().at(1).input};
        prompts.sort(); // "### P1: p00" sorts before "### P1: p25"
        QVERIFY(prompts.at(0).contains(u"### P1: p00\n"_qs) && prompts.at(0).contains(u"### P25: p24\n"_qs));
        QVERIFY(prompts.at(1).contains(u"### P1: p25\n"_qs) && !prompts.at(1).contains(u"### P2:"_qs));
        // P1 means p00 in one batch and p25 in the other. The same answer therefore puts "first"
        // at paths 0 and 25, and "later" only at path 24.
        QCOMPARE(store.callouts().para().book().vocab.value(store.path(0)).aliases, QStringList{u"first"_qs});
        QCOMPARE(store.callouts().para().book().vocab.value(store.path(24)).aliases, QStringList{u"later"_qs});
        QCOMPARE(store.callouts().para().book().vocab.value(store.path(25)).aliases, QStringList{u"first"_qs});
        // Progress counts projects, not batches: it passes 25 or 1, depending on which batch
        // returns first, and ends at 26.
        QCOMPARE(done.last(), 26);
        QVERIFY(done.contains(25) || done.contains(1)); // one batch came back before the other
        QCOMPARE(store.status(), u"📚 Project vocabulary: 3 projects"_qs);
        QVERIFY(!store.builder().vocabBuilding());
        QVERIFY(!store.builder().vocabProgress());
        // Saved: the file holds what the slice holds.
        QCOMPARE(ParaBook::load(store.callouts().para().paraPath(), QDateTime::currentDateTimeUtc()),
                 store.callouts().para().book());
        QCOMPARE(store.builder().projectsWithVocabulary(), 3);
        // The 23 projects that the answers left out got no entry at all, not an empty one, so they
        // still count as lacking vocabulary: 26 - 3 = 23.
        QCOMPARE(store.builder().projectsWithoutVocabulary(), 23);
    }

    void aMaintenanceRunAsksForAHundredProjectsAtMost()
    {
        VocabStore store(110);
        store.callouts().para().changePara([&](ParaBook& book) {
            book.vocab.insert(store.path(0), {{u"known"_qs}, {}, QDateTime::currentDateTimeUtc()});
        });
        qint64 total = 0;
        // The total is kept from the last progress seen, because vocabProgress() is empty again
        // once the run has ended.
        connect(&store.builder(), &VocabularyBuilder::changed, this, [&] {
            if (const auto& progress = store.builder().vocabProgress())
                total = progress->total;
        });
        store.fixture().await(store.builder().buildForMaintenance());
        // Of 110 projects one has vocabulary, which leaves 109. The cap takes 100 of them, and at
        // 25 to a batch that makes four calls; nine projects wait for a later run.
        QCOMPARE(store.calls().size(), size_t(4));
        QCOMPARE(total, 100);
        // The project that has vocabulary is not asked about.
        for (const FakeAIProvider::Call& call : store.calls())
            QVERIFY(!call.input.contains(u": "_qs + test::projectNames(1).last() + u"\n"_qs));
    }

    void aFailedCallCountsAsDoneWithoutAnEntry()
    {
        VocabStore store(2);
        store.provider().fail(Operation::Complete, std::make_exception_ptr(std::runtime_error("offline")));
        // The provider's exception does not leave the build. The run is not tried again and ends
        // with its usual summary, here with 0 projects.
        store.build(false);
        QCOMPARE(store.calls().size(), size_t(1));
        QVERIFY(store.callouts().para().book().vocab.isEmpty());
        QCOMPARE(store.status(), u"📚 Project vocabulary: 0 projects"_qs);
        QVERIFY(!store.builder().vocabBuilding());
    }

    void nothingToAskSendsNothingButPrunes()
    {
        VocabStore store(1);
        store.callouts().para().changePara([&](ParaBook& book) {
            // This project already has vocabulary, so without force there is nothing to ask.
            // /removed is not among the known projects, which makes its entry the one to prune.
            book.vocab.insert(store.path(0), {{u"a"_qs}, {}, QDateTime::currentDateTimeUtc()});
            book.vocab.insert(u"/removed"_qs, {{u"b"_qs}, {}, QDateTime::currentDateTimeUtc()});
        });
        // A marker: had the build reported anything, even an empty summary, this text would be
        // gone.
        store.fixture().store().reportStatus(lcStore(), u"before"_qs);
        store.build(false);
        QVERIFY(store.calls().empty());
        QCOMPARE(store.callouts().para().book().vocab.keys(), QStringList{store.path(0)});
        QCOMPARE(ParaBook::load(store.callouts().para().paraPath(), QDateTime::currentDateTimeUtc()).vocab.size(), 1);
        QCOMPARE(store.status(), u"before"_qs);
    }

    void withoutAProviderNothingHappens()
    {
        VocabStore store(1, false);
        store.callouts().para().changePara([](ParaBook& book) {
            // The same kind of stale entry that a run with a provider prunes. Without one the
            // build ends before it gets that far.
            book.vocab.insert(u"/removed"_qs, {{}, {}, QDateTime::currentDateTimeUtc()});
        });
        store.build(false);
        QCOMPARE(store.callouts().para().book().vocab.size(), 1); // not even pruned
        QVERIFY(!store.builder().vocabBuilding());
    }

    void onlyRebuildsTheNamedProject()
    {
        VocabStore store(3);
        store.callouts().para().changePara([&](ParaBook& book) {
            // Having an entry would normally exclude the project. Naming it in `only` gets it
            // asked about again even without force.
            book.vocab.insert(store.path(1), {{u"old"_qs}, {}, QDateTime::currentDateTimeUtc()});
        });
        store.provider().answerText(Operation::Complete, vocabAnswer(u"P1"_qs, u"new"_qs));
        store.build(false, QSet<QString>{store.path(1)});
        QCOMPARE(store.calls().size(), size_t(1));
        // p01 is alone in its batch and so becomes P1: the number is the place in the batch, not
        // in the project list.
        QVERIFY(store.calls().at(0).input.contains(u"### P1: p01\n"_qs));
        // The new answer replaces the old entry; "old" is not kept beside "new".
        QCOMPARE(store.callouts().para().book().vocab.value(store.path(1)).aliases, QStringList{u"new"_qs});
        // A path that no project has leaves nothing to ask, so the number of calls stays at one.
        store.build(false, QSet<QString>{u"/not/known"_qs});
        QCOMPARE(store.calls().size(), size_t(1));
    }

    void aTightClaudeLimitStartsNoGroup()
    {
        VocabStore store(2);
        store.callouts().para().changePara([](ParaBook& book) {
            book.vocab.insert(u"/removed"_qs, {{}, {}, QDateTime::currentDateTimeUtc()});
        });
        WibbeltStore& core = store.fixture().store();
        core.changeConfig([](WibbeltConfig& config) {
            config.maintenance.enabled = true;
            config.aiProvider = u"claude"_qs;
            config.subscriptionFallback = false;
        });
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // A five-hour window at 93 is enough for the builder to count the limit as almost reached.
        test::usageOf(core).set(
            &UsageState::claudeLimits,
            std::optional(ClaudeUsage::Limits{{{ClaudeUsage::Window::fiveHour, 93, now.addSecs(3600), now}}}));
        // Pruning comes before the limit check, so the stale entry goes although no call is made.
        // The status line gives the reason for waiting instead of a summary.
        store.build(false);
        QVERIFY(store.calls().empty());
        QCOMPARE(store.status(), u"Project vocabulary waits — Claude limit almost reached"_qs);
        QVERIFY(store.callouts().para().book().vocab.isEmpty()); // pruned all the same
        QVERIFY(!store.builder().vocabBuilding());
    }

    void aCancelKeepsTheGroupUnderWay()
    {
        // Four batches: a group of three, then one more that is never sent.
        VocabStore store(76);
        // One answer for each of the three calls in the first group. Each answer fills only P1 of
        // its batch, which gives three entries in the end.
        for (int i = 0; i < 3; ++i)
            store.provider().answerText(Operation::Complete, vocabAnswer(u"P1"_qs, u"x"_qs));
        VocabularyBuilder* builder = &store.builder();
        // Runs before each answer. callAndWait has the builder carry out the cancel and waits for
        // it, so the cancel is in place before the answer comes back.
        store.provider().setBeforeAnswer([builder](const FakeAIProvider::Call&) {
            test::callAndWait(builder, [builder] {
                // All three calls of the group come through here, so the cancel may be asked for
                // more than once; it is sent only while a build is running.
                if (builder->vocabBuilding())
                    builder->cancelVocabulary();
            });
        });
        store.build(true);
        // 76 projects make batches of 25, 25, 25 and 1. The cancel keeps the fourth from being
        // sent but lets the three under way finish.
        QCOMPARE(store.calls().size(), size_t(3));
        QCOMPARE(store.callouts().para().book().vocab.size(), 3); // what's done stays
        QCOMPARE(store.status(), u"📚 Project vocabulary cancelled — what’s done stays"_qs);
        QCOMPARE(ParaBook::load(store.callouts().para().paraPath(), QDateTime::currentDateTimeUtc()).vocab.size(), 3);
        // The next run is not held back by the old cancel.
        store.provider().setBeforeAnswer({});
        store.provider().answerText(Operation::Complete, vocabAnswer(u"P1"_qs, u"y"_qs));
        // Without force the three projects with entries are skipped, leaving 73. These would fill
        // three batches, but maxBatches cuts the run to one, so the count goes from three to four.
        store.build(false, std::nullopt, 1);
        QCOMPARE(store.calls().size(), size_t(4));
    }

    void cancellingTheUsersTaskStopsTheCallsUnderWay()
    {
        VocabStore store(2);
        VocabularyBuilder* builder = &store.builder();
        store.provider().setBeforeAnswer([builder](const FakeAIProvider::Call&) {
            // The cancel arrives while the call is under way. For the user's own task that ends
            // the call itself, whereas an awaited build lets its group finish.
            test::callAndWait(builder, [builder] { builder->cancelVocabulary(); });
        });
        // Starts the task and returns at once, unlike build(), so the end has to be polled for
        // through vocabTaskRunning().
        store.builder().startVocabulary();
        store.builder().startVocabulary(); // one task at a time
        QTRY_VERIFY(!store.builder().vocabTaskRunning());
        // Two projects fit into one batch, so a single call also shows that the second start was
        // ignored.
        QCOMPARE(store.calls().size(), size_t(1));
        QVERIFY(store.callouts().para().book().vocab.isEmpty()); // the cancelled call gave no answer
        QCOMPARE(store.status(), u"📚 Project vocabulary cancelled — what’s done stays"_qs);
    }
};

TAVRIN_TEST(VocabularyBuildTest)

#include "VocabularyBuildTest.moc"
