/*
 * Takes one store through its whole life on one fixture: start-up, a git scan that goes on into
 * the triage, a scan cancelled at once and a scan with nothing left to do. The stages build on
 * each other. The configuration must be on disk and the provider hook set before start() runs, and
 * the later scans count on the ratings the first one left in the record files. After the rating
 * and after the cancelled scan, the rows in memory are compared with the records read back from
 * disk.
 */
#include "tests/support/store/ConcurrencyMeter.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/WatchFolders.h"
#include "common/Json.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace std::chrono_literals;
using test::FakeAIProvider;
using test::StoreFixture;

// The store as the application runs it: a saved configuration with a watch folder of real
// repositories, the start-up, a git scan that goes on into the fast triage, and a cancelled
// scan afterwards.
class StoreEndToEndTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startScanTriageAndCancel()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString folder = fixture.repositories(
            QStringLiteral("Projects"), {QStringLiteral("atlas"), QStringLiteral("Borealis"), QStringLiteral("comet")});
        WibbeltConfig saved;
        saved.watchedFolders.push_back(WatchFolder::create(folder));
        QVERIFY(saved.save());

        auto fake = std::make_shared<FakeAIProvider>();
        // One answer for each repository. Only the 91 counts as a gem below. Which project gets
        // which score is left open, so the later checks compare a row with its own record and not
        // with a fixed number.
        for (qint64 score : {91, 64, 35})
            fake->answerAnalyze([score] {
                ReEntryReport report;
                report.overallGemScore = score;
                report.aiNote = QStringLiteral("worth a look");
                return report;
            }());
        // The store is given the meter and not the fake, so the test can read afterwards how many
        // projects were analysed and how many ratings ran side by side.
        auto meter = std::make_shared<test::ConcurrencyMeter>(fake, 7, 200ms);
        // The provider arrives through the set-up hook, as the provider feature will install it.
        store.hooks().setProviderSetup([&store, meter]() -> QCoro::Task<> {
            // A provider that is already there stays, should the hook run again.
            if (!store.aiProvider())
                store.setAIProvider(meter);
            co_return;
        });
        std::vector<GemEntry> gems;
        store.scans().setGemNotifier([&gems](std::vector<GemEntry> found) -> QCoro::Task<> {
            gems = std::move(found);
            co_return;
        });

        fixture.await(store.start());
        QCOMPARE(store.state().statusLine(), QStringLiteral("Ready"));
        QCOMPARE(test::displayNames(store.state().cachedFolders),
                 (QStringList{QStringLiteral("atlas"), QStringLiteral("Borealis"), QStringLiteral("comet")}));
        // The repositories are new and carry no rating, so all three wait for the triage.
        QCOMPARE(store.cache().pendingTriageCount(), qint64(3));
        QVERIFY(store.folders().shouldScan());

        store.scans().gitScan();
        QVERIFY(fixture.settle());
        QCOMPARE(meter->analysed().size(), 3);
        QVERIFY(meter->mostAtOnce() <= ScanStore::fastRatingsAtOnce);
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ 3/3 rated, 1 gem ✨"));
        QCOMPARE(gems.size(), size_t(1));
        QCOMPARE(gems.front().score, qint64(91));
        QVERIFY(!store.folders().shouldScan());
        QCOMPARE(WibbeltConfig::load().lastScanDate, store.state().config.lastScanDate);
        for (const FolderCache& row : store.state().cachedFolders) {
            const auto onDisk = FolderCache::decodeRecord(test::readFile(ProjectScanner::recordPath(row.path)));
            QVERIFY(onDisk);
            QVERIFY(onDisk->git.isRepo);
            QCOMPARE(onDisk->git.lastCommitMessage, std::optional(QStringLiteral("Start ") + row.displayName));
            // Both stamps must be there: the one call of gitScan() went on into the triage by
            // itself.
            QVERIFY(onDisk->scan->git && onDisk->scan->fast);
            QCOMPARE(row.gemScore(), onDisk->scoring.overallGemScore);
            QCOMPARE(row.tier(), Tier::Triaged);
        }
        QCOMPARE(store.cache().pendingTriageCount(), qint64(0));
        QCOMPARE(store.cache().prioritizedProjects().size(), size_t(3));

        // A scan cancelled at once: it ends cleanly, rates nothing and leaves the records whole.
        store.scans().gitScan();
        // Nothing is awaited since gitScan(), so the cancel comes before the test lets the scan go
        // on.
        store.scans().cancelScan();
        QCOMPARE(store.state().statusLine(), QStringLiteral("Scan canceled"));
        QVERIFY(fixture.settle());
        QVERIFY(!store.state().isScanning);
        QCOMPARE(store.state().scanTotal, qint64(0));
        QCOMPARE(store.state().currentScanProject, std::nullopt);
        // The cancelled scan still ends with its own summary, which takes the place of "Scan
        // canceled" once everything has settled.
        QVERIFY(store.state().statusLine().startsWith(QStringLiteral("✅ Git: ")));
        // Still the three analyses of the first scan: the cancelled one asked the provider
        // nothing.
        QCOMPARE(meter->analysed().size(), 3);
        for (const FolderCache& row : store.state().cachedFolders) {
            const auto onDisk = FolderCache::decodeRecord(test::readFile(ProjectScanner::recordPath(row.path)));
            QVERIFY(onDisk && onDisk->scoring.overallGemScore);
            QCOMPARE(row.gemScore(), onDisk->scoring.overallGemScore);
        }

        // And the next scan runs as usual; nothing changed, so the triage asks nobody.
        store.scans().gitScan();
        QVERIFY(fixture.settle());
        QCOMPARE(store.state().statusLine(), QStringLiteral("✅ All 3 up to date — nothing to scan"));
        QCOMPARE(meter->analysed().size(), 3);
    }
};

TAVRIN_TEST(StoreEndToEndTest)
#include "StoreEndToEndTest.moc"
