#include "tests/support/store/StatusLog.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/SearchStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>

using namespace tavrin;
using namespace std::chrono_literals;
using test::FakeAIProvider;
using test::StoreFixture;

namespace {

using Operation = FakeAIProvider::Operation;

QString recorded(const QString& name)
{
    return QString::fromUtf8(test::readFile(test::fixturePath(QStringLiteral("ai-search/") + name)));
}

// A project folder below the fixture's root with a README of `readme`.
QString projectFolder(const StoreFixture& fixture, const QString& name, const QByteArray& readme)
{
    const QString folder = fixture.root() + QStringLiteral("/projects/") + name;
    test::writeFile(folder + QStringLiteral("/README.md"), readme);
    return folder;
}

// Two cached projects: "Tide Tables" without record and a README, "Harbour-Log" with a vision.
void cacheTwoProjects(StoreFixture& fixture)
{
    WibbeltData harbour;
    harbour.report = ReEntryReport{};
    harbour.report->vision = QStringLiteral("Logs the boats in the harbour");
    fixture.store().setCachedFolders({
        {QUuid::createUuid(), QStringLiteral("Tide Tables"),
         projectFolder(fixture, QStringLiteral("tide"), "# Tides\nHigh and low water"), std::nullopt, true},
        {QUuid::createUuid(), QStringLiteral("Harbour-Log"), fixture.root() + QStringLiteral("/projects/harbour"),
         harbour, true},
    });
}

// A document reader whose first read waits until `release` is released; `entered` turns true
// when that read has begun.
portfolioSearch::DocReader firstReadHeld(std::shared_ptr<std::atomic<bool>> entered,
                                         std::shared_ptr<QSemaphore> release)
{
    return [entered, release](const QString& folder, qsizetype limit) {
        if (!entered->exchange(true))
            release->acquire();
        return ProjectSearch::readDocs(folder, limit);
    };
}

QStringList hitPaths(const std::vector<AISearchHit>& hits)
{
    QStringList paths;
    for (const AISearchHit& hit : hits)
        paths << hit.path;
    return paths;
}

} // namespace

class SearchStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentsFollowTheRefreshes()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        SearchStore& search = store.search();
        search.setRebuildDelay(20ms);
        fixture.watch(fixture.repositories(QStringLiteral("dev"), {QStringLiteral("alpha"), QStringLiteral("beta")}));

        // After the full refresh: a project without record has its name, path and documents.
        QTRY_COMPARE(search.state().searchDocs.size(), 2);
        const FolderCache& alpha = store.state().cachedFolders.front();
        QCOMPARE(alpha.displayName, QStringLiteral("alpha"));
        QVERIFY(!alpha.data);
        QCOMPARE(search.state().searchDocs.value(alpha.path).text,
                 ProjectSearch::normalize(QStringLiteral("alpha ") + alpha.path + QStringLiteral(" alpha")));

        // After one project is refreshed, its new README is searchable.
        test::writeFile(alpha.path + QStringLiteral("/README.md"), "Harbour_Log notes");
        const qint64 before = search.state().searchDocsGeneration;
        fixture.await(store.refreshOne(alpha.discovered()));
        QCOMPARE(search.state().searchDocsGeneration, before + 1);
        QTRY_VERIFY(search.state().searchDocs.value(alpha.path).text.contains(QStringLiteral("harbour log notes")));
        QVERIFY(
            search.state().searchDocs.value(alpha.path).matches(ProjectSearch::words(QStringLiteral("HarbourLog"))));
    }

    void aBurstOfRequestsBuildsOnce()
    {
        StoreFixture fixture;
        SearchStore& search = fixture.store().search();
        cacheTwoProjects(fixture);
        auto reads = std::make_shared<std::atomic<int>>(0);
        search.setDocReader([reads](const QString& folder, qsizetype limit) {
            ++*reads;
            return ProjectSearch::readDocs(folder, limit);
        });
        search.setRebuildDelay(200ms);
        search.rebuildSearchDocs();
        search.rebuildSearchDocs();
        QCOMPARE(search.state().searchDocsGeneration, qint64(2));
        QTRY_COMPARE(search.state().searchDocs.size(), 2);
        QTest::qWait(300);
        QCOMPARE(reads->load(), 2); // one build: each of the two projects read once
    }

    void onlyDifferentDocumentsAreTold()
    {
        StoreFixture fixture;
        SearchStore& search = fixture.store().search();
        cacheTwoProjects(fixture);
        search.setRebuildDelay(0ms);
        QSignalSpy docs(&search, &SearchStore::docsChanged);
        QSignalSpy ai(&search, &SearchStore::aiSearchChanged);
        search.rebuildSearchDocs();
        QTRY_COMPARE(docs.count(), 1);
        // The same files build the same documents: nobody needs to read them again.
        search.rebuildSearchDocs();
        QTRY_COMPARE(search.state().searchDocsGeneration, qint64(2));
        QTest::qWait(100);
        QCOMPARE(docs.count(), 1);
        test::writeFile(fixture.root() + QStringLiteral("/projects/tide/README.md"), "# Tides\nSpring and neap");
        search.rebuildSearchDocs();
        QTRY_COMPARE(docs.count(), 2);
        QCOMPARE(ai.count(), 0);
    }

    void aSupersededBuildPublishesNothing()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        SearchStore& search = store.search();
        cacheTwoProjects(fixture);
        // The first read is held until the test lets it go, so the first build ends last.
        auto entered = std::make_shared<std::atomic<bool>>(false);
        auto release = std::make_shared<QSemaphore>();
        search.setDocReader(firstReadHeld(entered, release));
        search.setRebuildDelay(0ms);
        search.rebuildSearchDocs();
        QTRY_VERIFY(entered->load());

        std::vector<FolderCache> one{store.state().cachedFolders.front()};
        store.setCachedFolders(one);
        search.rebuildSearchDocs();
        QTRY_COMPARE(search.state().searchDocs.size(), 1);
        release->release();
        QTest::qWait(200);
        QCOMPARE(search.state().searchDocs.keys(), QStringList{one.front().path});
    }

    void aSearchNamesProjectsAndRemembersThem()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        SearchStore& search = store.search();
        cacheTwoProjects(fixture);
        const QString tide = store.state().cachedFolders[0].path;
        const QString harbour = store.state().cachedFolders[1].path;
        auto fake = std::make_shared<FakeAIProvider>();
        fake->answerText(Operation::Complete, recorded(QStringLiteral("prose-wrapped.txt")));
        store.setAIProvider(fake);

        search.aiSearch(QStringLiteral("  tides by the sea \n"));
        QVERIFY(search.state().aiSearching);
        QCOMPARE(search.state().aiSearchQuery, QStringLiteral("tides by the sea"));
        QVERIFY(!search.aiFoundNothing(QStringLiteral("tides by the sea")));
        search.aiSearch(QStringLiteral("something else")); // dropped while the first runs
        QCOMPARE(search.state().aiSearchQuery, QStringLiteral("tides by the sea"));
        QTRY_VERIFY(!search.state().aiSearching);

        const std::vector<AISearchHit> expected{{tide, QStringLiteral("Reads tide times for the coast.")},
                                                {harbour, QStringLiteral("Logs the boats that come in.")}};
        QCOMPARE(search.aiHits(QStringLiteral("tides by the sea ")), expected);
        QCOMPARE(store.state().statusLine(), QStringLiteral("🔎 The AI found 2 for “tides by the sea”"));
        QVERIFY(!search.aiFoundNothing(QStringLiteral("tides by the sea")));
        QVERIFY(search.aiHits(QStringLiteral("something else")).empty());
        const auto calls = fake->calls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls[0].operation, Operation::Complete);
        QCOMPARE(calls[0].model, QStringLiteral("haiku"));
        const QString& prompt = calls[0].input;
        QVERIFY(prompt.startsWith(QStringLiteral(
            "The user is searching their 2 projects for something they only vaguely remember: “tides by the sea”.")));
        QVERIFY(prompt.contains(QStringLiteral("\n- Tide Tables: — | Docs: # Tides High and low water\n"
                                               "- Harbour-Log: Logs the boats in the harbour\n\n")));

        // The same query again, with other spaces around it: from memory, without a word.
        store.reportStatus(lcStore(), QStringLiteral("Ready"));
        search.aiSearch(QStringLiteral("tides by the sea\t"));
        QVERIFY(!search.state().aiSearching);
        QCOMPARE(search.state().aiSearchHits, expected);
        QCOMPARE(store.state().statusLine(), QStringLiteral("Ready"));
        QCOMPARE(fake->calls().size(), size_t(1));

        // Another letter case is another query; what names no project is not remembered.
        fake->answerText(Operation::Complete, recorded(QStringLiteral("invented-names.txt")));
        search.aiSearch(QStringLiteral("Tides by the sea"));
        QTRY_VERIFY(!search.state().aiSearching);
        QCOMPARE(fake->calls().size(), size_t(2));
        QCOMPARE(store.state().statusLine(), QStringLiteral("🔎 The AI found nothing for “Tides by the sea” either"));
        QVERIFY(search.aiFoundNothing(QStringLiteral("Tides by the sea")));
        QVERIFY(search.aiHits(QStringLiteral("tides by the sea")).empty());
        QCOMPARE(search.state().aiSearchCache.keys(), QStringList{QStringLiteral("tides by the sea")});

        fake->answerText(Operation::Complete, recorded(QStringLiteral("plain.json")));
        search.aiSearch(QStringLiteral("Tides by the sea"));
        QTRY_VERIFY(!search.state().aiSearching);
        QCOMPARE(fake->calls().size(), size_t(3));
        QCOMPARE(hitPaths(search.aiHits(QStringLiteral("Tides by the sea"))), (QStringList{tide, harbour}));
    }

    void aStoreGoneMidSearchIsLeftAlone()
    {
        auto fixture = std::make_unique<StoreFixture>();
        cacheTwoProjects(*fixture);
        auto fake = std::make_shared<FakeAIProvider>();
        fake->answerText(Operation::Complete, recorded(QStringLiteral("plain.json")));
        fixture->store().setAIProvider(fake);
        // The project list for the prompt is held until the store is gone.
        auto entered = std::make_shared<std::atomic<bool>>(false);
        auto release = std::make_shared<QSemaphore>();
        fixture->store().search().setDocReader(firstReadHeld(entered, release));
        fixture->store().search().aiSearch(QStringLiteral("tides"));
        QTRY_VERIFY(entered->load());
        fixture.reset();
        release->release();
        QTest::qWait(200);
        QVERIFY(fake->calls().empty());
    }

    void onlySpacesStartNothing()
    {
        StoreFixture fixture;
        SearchStore& search = fixture.store().search();
        auto fake = std::make_shared<FakeAIProvider>();
        fixture.store().setAIProvider(fake);
        search.aiSearch(QStringLiteral(" \n\t "));
        QVERIFY(!search.state().aiSearching);
        QCOMPARE(search.state().aiSearchQuery, std::nullopt);
        QVERIFY(!search.aiFoundNothing(QString()));
        QVERIFY(search.aiHits(QString()).empty());
        QTest::qWait(50);
        QVERIFY(fake->calls().empty());
    }

    void aFailedSearchEndsAndIsAskedAgain_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("status");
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
        SearchStore& search = store.search();
        cacheTwoProjects(fixture);
        auto fake = std::make_shared<FakeAIProvider>();
        int setUps = 0;
        store.setProviderSetup([&]() -> QCoro::Task<> {
            ++setUps;
            co_return;
        });
        if (failure == QLatin1String("throws"))
            fake->fail(Operation::Complete, std::make_exception_ptr(std::runtime_error("model down")));
        else if (failure != QLatin1String("no provider"))
            fake->answerText(Operation::Complete, recorded(failure));
        if (failure != QLatin1String("no provider"))
            store.setAIProvider(fake);

        search.aiSearch(QStringLiteral("tides"));
        QTRY_VERIFY(!search.state().aiSearching);
        QCOMPARE(setUps, 1);
        QCOMPARE(store.state().statusLine(), status);
        QVERIFY(search.state().aiSearchHits.empty());
        QVERIFY(search.state().aiSearchCache.isEmpty());

        // Nothing was remembered: the next search asks again and is applied.
        store.setAIProvider(fake);
        fake->answerText(Operation::Complete, recorded(QStringLiteral("fenced.txt")));
        search.aiSearch(QStringLiteral("tides"));
        QTRY_VERIFY(!search.state().aiSearching);
        QCOMPARE(hitPaths(search.aiHits(QStringLiteral("tides"))),
                 QStringList{store.state().cachedFolders.front().path});
        QCOMPARE(store.state().statusLine(), QStringLiteral("🔎 The AI found 1 for “tides”"));
    }
};

TAVRIN_TEST(SearchStoreTest)
#include "SearchStoreTest.moc"
