/*
 * Runs whole AI searches through AISearchStore against a fake provider, from the typed text to
 * hits, status line and memory. A search trims its query, marks itself as running, reads the
 * projects' documents on the I/O pool, asks the provider and applies the reply in a later call on
 * the store's thread. The tests therefore arm the fake first, start the search, check what must
 * hold at once, and then let the event loop turn until aiSearching is false. The other cases cover
 * a store destroyed halfway, a blank query and searches that fail.
 */
#include "tests/support/store/SearchProjects.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Projects/AISearchStore.h"
#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/StoreLog.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QSemaphore>
#include <QtTest>

#include <atomic>

using namespace tavrin;
using test::FakeAIProvider;
using test::StoreFixture;

namespace {

using Operation = FakeAIProvider::Operation;

// Drops the reasons, for cases where only the projects and their order matter.
QStringList hitPaths(const std::vector<AISearchHit>& hits)
{
    QStringList paths;
    for (const AISearchHit& hit : hits)
        paths << hit.path;
    return paths;
}

} // namespace

class AISearchStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSearchNamesProjectsAndRemembersThem()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        AISearchStore& search = store.attach<AISearchStore>();
        test::cacheTwoSearchedProjects(fixture);
        // The paths are read back from the store, so the test does not depend on where the fixture
        // puts its folders. The first cached row is Tide Tables, the second Harbour-Log.
        const QString tide = store.state().cachedFolders[0].path;
        const QString harbour = store.state().cachedFolders[1].path;
        auto fake = std::make_shared<FakeAIProvider>();
        fake->answerText(Operation::Complete, test::recordedAISearchAnswer(QStringLiteral("prose-wrapped.txt")));
        store.setAIProvider(fake);

        search.aiSearch(QStringLiteral("  tides by the sea \n"));
        // Query and running flag are set before aiSearch returns, so no event loop is needed to
        // see them.
        QVERIFY(search.state().aiSearching);
        QCOMPARE(search.state().aiSearchQuery, QStringLiteral("tides by the sea"));
        // Having no hits yet is not the same as having found nothing; that verdict must wait for
        // the end of the search.
        QVERIFY(!search.aiFoundNothing(QStringLiteral("tides by the sea")));
        search.aiSearch(QStringLiteral("something else")); // dropped while the first runs
        QCOMPARE(search.state().aiSearchQuery, QStringLiteral("tides by the sea"));
        // QTRY_VERIFY handles events while it waits. A plain QVERIFY would fail, since the reply
        // can only be applied once the event loop runs.
        QTRY_VERIFY(!search.state().aiSearching);

        const std::vector<AISearchHit> expected{{tide, QStringLiteral("Reads tide times for the coast.")},
                                                {harbour, QStringLiteral("Logs the boats that come in.")}};
        // Asked with a space at the end: the lookup trims its query just as aiSearch does.
        QCOMPARE(search.aiHits(QStringLiteral("tides by the sea ")), expected);
        QCOMPARE(store.state().statusLine(), QStringLiteral("🔎 The AI found 2 for “tides by the sea”"));
        QVERIFY(!search.aiFoundNothing(QStringLiteral("tides by the sea")));
        // Hits belong to the query they were found for; another text gets none, so old results
        // cannot show under a new search.
        QVERIFY(search.aiHits(QStringLiteral("something else")).empty());
        const auto calls = fake->calls();
        // One call also proves that the dropped search never reached the provider.
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].operation, Operation::Complete);
        QCOMPARE(calls[0].model, QStringLiteral("haiku"));
        const QString& prompt = calls[0].input;
        QVERIFY(prompt.startsWith(QStringLiteral(
            "The user is searching their 2 projects for something they only vaguely remember: “tides by the sea”.")));
        // The documents of Tide Tables arrive folded into one line, and Harbour-Log has no Docs
        // part. The blank line at the end shows that the list stops after these two.
        QVERIFY(prompt.contains(QStringLiteral("\n- Tide Tables: — | Docs: # Tides High and low water\n"
                                               "- Harbour-Log: Logs the boats in the harbour\n\n")));

        // The same query again, with other spaces around it: from memory, without a word.
        store.reportStatus(lcStore(), QStringLiteral("Ready"));
        search.aiSearch(QStringLiteral("tides by the sea\t"));
        // Checked without waiting: a remembered query is answered inside the call and never counts
        // as running.
        QVERIFY(!search.state().aiSearching);
        QCOMPARE(search.state().aiSearchHits, expected);
        QCOMPARE(store.state().statusLine(), QStringLiteral("Ready"));
        QCOMPARE(fake->calls().size(), size_t(1));

        // Another letter case is another query; what names no project is not remembered.
        fake->answerText(Operation::Complete, test::recordedAISearchAnswer(QStringLiteral("invented-names.txt")));
        search.aiSearch(QStringLiteral("Tides by the sea"));
        QTRY_VERIFY(!search.state().aiSearching);
        // The capital T alone led to a second request, so the memory's key is the trimmed query
        // with its letter case.
        QCOMPARE(fake->calls().size(), size_t(2));
        QCOMPARE(store.state().statusLine(), QStringLiteral("🔎 The AI found nothing for “Tides by the sea” either"));
        QVERIFY(search.aiFoundNothing(QStringLiteral("Tides by the sea")));
        // The earlier query is still in the memory, as the next line shows, but aiHits answers
        // only for the current search. To get those hits back, aiSearch has to be called again.
        QVERIFY(search.aiHits(QStringLiteral("tides by the sea")).empty());
        QCOMPARE(search.state().aiSearchCache.keys(), QStringList{QStringLiteral("tides by the sea")});

        fake->answerText(Operation::Complete, test::recordedAISearchAnswer(QStringLiteral("plain.json")));
        search.aiSearch(QStringLiteral("Tides by the sea"));
        QTRY_VERIFY(!search.state().aiSearching);
        // The empty result was not kept, so the same words cost a third request and this time
        // bring hits.
        QCOMPARE(fake->calls().size(), size_t(3));
        // The inner parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        QCOMPARE(hitPaths(search.aiHits(QStringLiteral("Tides by the sea"))), (QStringList{tide, harbour}));
    }

    void aStoreGoneMidSearchIsLeftAlone()
    {
        // Held by pointer so that the store can be destroyed in the middle of the test.
        auto fixture = std::make_unique<StoreFixture>();
        test::cacheTwoSearchedProjects(*fixture);
        auto fake = std::make_shared<FakeAIProvider>();
        fake->answerText(Operation::Complete, test::recordedAISearchAnswer(QStringLiteral("plain.json")));
        fixture->store().setAIProvider(fake);
        // The project list for the prompt is held until the store is gone.
        auto entered = std::make_shared<std::atomic<bool>>(false);
        auto release = std::make_shared<QSemaphore>();
        // The reader must be in place before the search starts, or the documents would be read
        // without stopping.
        fixture->store().search().setDocReader(test::firstReadHeld(entered, release));
        fixture->store().attach<AISearchStore>().aiSearch(QStringLiteral("tides"));
        // Waits until the read has really begun. Otherwise the store could go before there was any
        // work to outlive it, and the test would prove nothing.
        QTRY_VERIFY(entered->load());
        // The order is the point: first the store goes, then the read may end. Released earlier,
        // the search could go on while the store still lived.
        fixture.reset();
        release->release();
        // The held read ends on the I/O pool; what it would start comes back as queued calls.
        QVERIFY(test::waitForPoolWorkEnded());
        // The fake had a good reply ready, so an empty list means that the prompt was never sent.
        QVERIFY(fake->calls().empty());
    }

    void onlySpacesStartNothing()
    {
        StoreFixture fixture;
        AISearchStore& search = fixture.store().attach<AISearchStore>();
        auto fake = std::make_shared<FakeAIProvider>();
        fixture.store().setAIProvider(fake);
        search.aiSearch(QStringLiteral(" \n\t "));
        QVERIFY(!search.state().aiSearching);
        // The query stays unset instead of becoming an empty text, so a blank search leaves no
        // trace in the state.
        QCOMPARE(search.state().aiSearchQuery, std::nullopt);
        QVERIFY(!search.aiFoundNothing(QString()));
        QVERIFY(search.aiHits(QString()).empty());
        // A search would read on the I/O pool and ask from a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&search));
        QVERIFY(fake->calls().empty());
    }

    void aFailedSearchEndsAndIsAskedAgain_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("status");
        // The failure column is either one of two keywords, "no provider" and "throws", or the
        // name of a recorded reply that parseAnswer refuses.
        QTest::newRow("no provider") << QStringLiteral("no provider") << QStringLiteral("⚠️ No AI provider set up");
        QTest::newRow("request fails") << QStringLiteral("throws") << QStringLiteral("⚠️ AI search got no answer");
        QTest::newRow("answer cut off") << QStringLiteral("broken.txt")
                                        << QStringLiteral("⚠️ AI search got no answer");
        QTest::newRow("reason missing") << QStringLiteral("missing-reason.txt")
                                        << QStringLiteral("⚠️ AI search got no answer");
    }
    void aFailedSearchEndsAndIsAskedAgain()
    {
        QFETCH(QString, failure);
        QFETCH(QString, status);
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        AISearchStore& search = store.attach<AISearchStore>();
        test::cacheTwoSearchedProjects(fixture);
        auto fake = std::make_shared<FakeAIProvider>();
        int setUps = 0;
        // Counts how often the store asks for a provider to be set up. The hook sets none, so in
        // the "no provider" row the search still has nobody to ask.
        store.hooks().setProviderSetup([&]() -> QCoro::Task<> {
            ++setUps;
            co_return;
        });
        if (failure == QLatin1String("throws"))
            fake->fail(Operation::Complete, std::make_exception_ptr(std::runtime_error("model down")));
        else if (failure != QLatin1String("no provider"))
            fake->answerText(Operation::Complete, test::recordedAISearchAnswer(failure));
        if (failure != QLatin1String("no provider"))
            store.setAIProvider(fake);

        search.aiSearch(QStringLiteral("tides"));
        // The running flag must also fall after a failure. Left standing, it would make every
        // later search be dropped.
        QTRY_VERIFY(!search.state().aiSearching);
        // One setup run is expected in every row, also where a provider was already set.
        QCOMPARE(setUps, 1);
        QCOMPARE(store.state().statusLine(), status);
        QVERIFY(search.state().aiSearchHits.empty());
        QVERIFY(search.state().aiSearchCache.isEmpty());

        // Nothing was remembered: the next search asks again and is applied.
        store.setAIProvider(fake);
        // Takes the place of the failure armed above; in the "no provider" row it is the first
        // reply the fake gets.
        fake->answerText(Operation::Complete, test::recordedAISearchAnswer(QStringLiteral("fenced.txt")));
        search.aiSearch(QStringLiteral("tides"));
        QTRY_VERIFY(!search.state().aiSearching);
        QCOMPARE(hitPaths(search.aiHits(QStringLiteral("tides"))),
                 QStringList{store.state().cachedFolders.front().path});
        // The warning of the failed try is replaced by the normal result text.
        QCOMPARE(store.state().statusLine(), QStringLiteral("🔎 The AI found 1 for “tides”"));
    }
};

TAVRIN_TEST(AISearchStoreTest)
#include "AISearchStoreTest.moc"
