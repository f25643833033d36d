#include "tests/support/store/StatusLog.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WatchFolders.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace std::chrono_literals;
using test::FakeAIProvider;
using test::StoreFixture;

class GitScanTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void gitScanOfTheTickedProjects()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(3)));
        const auto projects = store.state().discoveredProjects;
        store.folders().toggleSelection(projects[0].id);
        store.folders().toggleSelection(projects[2].id);
        test::StatusLog log(store);
        store.scans().gitScanOnly();
        store.scans().gitScanOnly(); // a second request while one runs changes nothing
        QVERIFY(fixture.settle());

        QCOMPARE(log.lines().first(), QStringLiteral("🔍 Git: 2 local projects (GitHub repos are not scanned)…"));
        QVERIFY(log.lines().contains(QStringLiteral("🔍 Git: 1/2 local")));
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ Git: 2/2"));
        QVERIFY(test::StoreFixture::record(projects[0].path)->git.isRepo);
        QVERIFY(test::StoreFixture::record(projects[0].path)->scan->git);
        QVERIFY(!QFileInfo::exists(ProjectScanner::recordPath(projects[1].path)));
        // The stamps the scan wrote hold the folders as they are: only the unticked one is stale.
        std::vector<WibbeltStore::DiscoveredProject> stale;
        auto check = [&]() -> QCoro::Task<> { stale = co_await store.cache().staleProjects(projects, ScanTier::Git); };
        fixture.await(check());
        QCOMPARE(stale, std::vector{projects[1]});
        QCOMPARE(store.state().scanCompleted, qint64(2)); // the git scan leaves its count
        QCOMPARE(store.state().scanTotal, qint64(0));
        QCOMPARE(store.state().currentScanProject, std::nullopt);
        QVERIFY(!store.state().isScanning);
        QCOMPARE(store.state().scanMode, ScanMode::Git);
        QVERIFY(store.state().cachedFolders.front().data->git.isRepo);
    }

    // One change per project with its count and progress line; the projects' rows are told
    // together, at most once per interval while the scan runs and the rest with its end.
    void aGitScanTellsTheStoreOneChangePerProject()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(5)));
        struct Change {
            StoreAspects aspects;
            bool scanning;
            qint64 completed;
            QString status;
        };
        std::vector<Change> changes;
        QSet<QUuid> rowsTold;
        QObject context;
        connect(&store, &WibbeltStore::changed, &context, [&](StoreAspects aspects) {
            changes.push_back(
                {aspects, store.state().isScanning, store.state().scanCompleted, store.state().statusLine()});
        });
        connect(&store, &WibbeltStore::projectsChanged, &context,
                [&](const ProjectRows& rows) { rowsTold.unite(rows.ids); });
        store.scans().gitScanOnly();
        QVERIFY(fixture.settle());

        // The scan shown as running while it looks at the disk, its start, one change per
        // project with its count and progress line, and the end with the rows still untold. The
        // full re-read of the cache after it finds what the scan put in, and tells nothing more.
        QVERIFY(changes.size() >= size_t(5 + 3));
        QCOMPARE(changes[0].aspects, StoreAspects(StoreAspect::Scan));
        QVERIFY(changes[0].scanning);
        QCOMPARE(changes[1].aspects, StoreAspect::Scan | StoreAspect::Status);
        qint64 project = 0;
        for (size_t index = 2; index + 1 < changes.size(); ++index) {
            const Change& change = changes[index];
            QVERIFY(change.scanning);
            if (change.aspects == StoreAspects(StoreAspect::Projects))
                continue; // the rows so far, once an interval passed
            ++project;
            QCOMPARE(change.aspects, StoreAspect::Scan | StoreAspect::Status);
            QCOMPARE(change.completed, project);
            QCOMPARE(change.status, QStringLiteral("🔍 Git: %1/5 local").arg(project));
        }
        QCOMPARE(project, qint64(5));
        const Change& end = changes.back();
        QCOMPARE(end.status, QStringLiteral("✅ Git: 5/5"));
        QVERIFY(!end.scanning);
        QVERIFY(end.aspects.testFlag(StoreAspect::Scan)); // the scan's end, no re-read after it
        QVERIFY(end.aspects.testFlag(StoreAspect::Projects)); // the last row at least
        QCOMPARE(rowsTold.size(), 5);
        for (const FolderCache& row : store.state().cachedFolders) {
            QVERIFY(row.data && row.data->git.isRepo); // every result is in the cache
            QVERIFY(rowsTold.contains(row.id));
        }
    }

    void gitScanWithNothingToScan()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        test::StatusLog log(store);
        store.scans().gitScanOnly();
        QVERIFY(fixture.settle());
        QCOMPARE(log.lines(),
                 (QStringList{QStringLiteral("🔍 Git: 0 local projects (GitHub repos are not scanned)…"),
                              QStringLiteral("✅ Git: 0/0")}));
    }

    void aProjectThatCannotBeWrittenIsReportedAndSkipped()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(2)));
        const auto projects = store.state().discoveredProjects;
        QDir().mkpath(ProjectScanner::recordPath(projects[0].path)); // a folder where the record goes
        test::StatusLog log(store);
        store.scans().gitScanOnly();
        QVERIFY(fixture.settle());
        // The record the reader refused is named, and why, whole.
        QVERIFY2(log.lines().contains(u"⚠️ "_qs + ProjectScanner::recordPath(projects[0].path)
                                      + u" is not read: it is a folder"_qs),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ Git: 1/2"));
        QVERIFY(test::StoreFixture::record(projects[1].path)->git.isRepo);
    }

    void aCancelledGitScanKeepsItsStateUntilItEndsAndStartsNoTriage()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        auto fake = std::make_shared<FakeAIProvider>();
        store.setAIProvider(fake);
        fixture.watch(fixture.repositories(QStringLiteral("dev"), test::projectNames(6)));
        bool cancelled = false;
        bool stateKeptAfterCancel = false;
        QObject context;
        connect(&store, &WibbeltStore::changed, &context, [&] {
            if (!cancelled && store.state().scanCompleted == 3) {
                cancelled = true;
                store.scans().cancelScan();
                stateKeptAfterCancel = store.state().isScanning && store.state().scanTotal == 6
                    && store.state().statusLine() == QStringLiteral("Scan canceled");
                store.scans().gitScan(); // refused: the cancelled scan has not ended yet
                store.scans().aiScan();
            }
        });
        store.scans().gitScan();
        QVERIFY(fixture.settle());
        QVERIFY(cancelled);
        QVERIFY(stateKeptAfterCancel);
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ Git: 3/6"));
        QVERIFY(!store.state().isScanning);
        QCOMPARE(store.state().scanMode, ScanMode::Git);
        QVERIFY(fake->calls().empty()); // no triage after a cancelled git scan
        const auto written = std::count_if(store.state().cachedFolders.begin(), store.state().cachedFolders.end(),
                                           [](const FolderCache& row) { return row.data.has_value(); });
        QCOMPARE(written, 3);
    }
};

TAVRIN_TEST(GitScanTest)
#include "GitScanTest.moc"
