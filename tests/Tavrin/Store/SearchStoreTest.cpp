#include "tests/support/store/SearchProjects.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/SearchStore.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <mutex>

using namespace tavrin;
using namespace std::chrono_literals;
using test::StoreFixture;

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
        fixture.await(store.cache().refreshOne(alpha.discovered()));
        QCOMPARE(search.state().searchDocsGeneration, before + 1);
        QTRY_VERIFY(search.state().searchDocs.value(alpha.path).text.contains(QStringLiteral("harbour log notes")));
        QVERIFY(
            search.state().searchDocs.value(alpha.path).matches(ProjectSearch::words(QStringLiteral("HarbourLog"))));
    }

    void aBurstOfRequestsBuildsOnce()
    {
        StoreFixture fixture;
        SearchStore& search = fixture.store().search();
        test::cacheTwoSearchedProjects(fixture);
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
        // A second build would start 200 ms after the second call; nothing marks that none will.
        QVERIFY(!QTest::qWaitFor([&reads] { return reads->load() > 2; }, 300));
        QCOMPARE(reads->load(), 2); // one build: each of the two projects read once
    }

    void onlyDifferentDocumentsAreTold()
    {
        StoreFixture fixture;
        SearchStore& search = fixture.store().search();
        test::cacheTwoSearchedProjects(fixture);
        search.setRebuildDelay(0ms);
        QSignalSpy docs(&search, &SearchStore::docsChanged);
        QSignalSpy ended(&search, &SearchStore::buildEnded);
        search.rebuildSearchDocs();
        QTRY_COMPARE(docs.count(), 1);
        QTRY_COMPARE(ended.count(), 1);
        // The same files build the same documents: nobody needs to read them again, and the
        // build still tells it has ended.
        search.rebuildSearchDocs();
        QTRY_COMPARE(ended.count(), 2);
        QCOMPARE(search.state().searchDocsGeneration, qint64(2));
        QCOMPARE(docs.count(), 1);
        test::writeFile(fixture.root() + QStringLiteral("/projects/tide/README.md"), "# Tides\nSpring and neap");
        search.rebuildSearchDocs();
        QTRY_COMPARE(ended.count(), 3);
        QCOMPARE(docs.count(), 2);
    }

    // A replaced row rebuilds its project's document alone: one decision reads one project's
    // files, and every other document stays as it was. A build that a second replaced row
    // superseded leaves its folder due: the next build takes both.
    void aReplacedRowRebuildsItsProjectsDocumentAlone()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        SearchStore& search = store.search();
        test::cacheTwoSearchedProjects(fixture);
        auto reads = std::make_shared<QStringList>();
        auto readsLock = std::make_shared<std::mutex>();
        search.setDocReader([reads, readsLock](const QString& folder, qsizetype limit) {
            const std::lock_guard guard(*readsLock);
            *reads << folder;
            return ProjectSearch::readDocs(folder, limit);
        });
        search.setRebuildDelay(0ms);
        search.rebuildSearchDocs();
        QTRY_COMPARE(search.state().searchDocs.size(), 2);
        const auto readSoFar = [reads, readsLock] {
            const std::lock_guard guard(*readsLock);
            return *reads;
        };
        QTRY_COMPARE(readSoFar().size(), 2);
        const FolderCache first = store.state().cachedFolders.at(0);
        const FolderCache second = store.state().cachedFolders.at(1);
        const ProjectSearch::Doc secondsDoc = search.state().searchDocs.value(second.path);

        test::writeFile(first.path + QStringLiteral("/README.md"), "Moorings and buoys");
        store.cache().replaceRow(first);
        QTRY_VERIFY(search.state().searchDocs.value(first.path).text.contains(QStringLiteral("moorings and buoys")));
        QCOMPARE(readSoFar().mid(2), QStringList{first.path});
        QCOMPARE(search.state().searchDocs.size(), 2);
        QCOMPARE(search.state().searchDocs.value(second.path), secondsDoc);

        // Both rows replaced at once: the first build is superseded by the second request.
        test::writeFile(first.path + QStringLiteral("/README.md"), "Anchors");
        test::writeFile(second.path + QStringLiteral("/README.md"), "Lighthouses");
        store.cache().replaceRow(first);
        store.cache().replaceRow(second);
        QTRY_VERIFY(search.state().searchDocs.value(first.path).text.contains(QStringLiteral("anchors")));
        QTRY_VERIFY(search.state().searchDocs.value(second.path).text.contains(QStringLiteral("lighthouses")));
    }

    void aSupersededBuildPublishesNothing()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        SearchStore& search = store.search();
        test::cacheTwoSearchedProjects(fixture);
        // The first read is held until the test lets it go, so the first build ends last.
        auto entered = std::make_shared<std::atomic<bool>>(false);
        auto release = std::make_shared<QSemaphore>();
        search.setDocReader(test::firstReadHeld(entered, release));
        search.setRebuildDelay(0ms);
        QSignalSpy ended(&search, &SearchStore::buildEnded);
        search.rebuildSearchDocs();
        QTRY_VERIFY(entered->load());

        std::vector<FolderCache> one{store.state().cachedFolders.front()};
        store.setCachedFolders(one);
        search.rebuildSearchDocs();
        QTRY_COMPARE(search.state().searchDocs.size(), 1);
        release->release();
        // The held build ends on the I/O pool and hands its documents back as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QCOMPARE(search.state().searchDocs.keys(), QStringList{one.front().path});
        QCOMPARE(ended.count(), 1); // the second build's end alone
    }
};

TAVRIN_TEST(SearchStoreTest)
#include "SearchStoreTest.moc"
