#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "common/Json.h"
#include "common/WibbeltLogger.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

PortfolioDecision decided(PortfolioDecision::Verdict verdict)
{
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.reason = QStringLiteral("chosen");
    decision.decidedAt = QStringLiteral("2026-01-02T03:04:05Z");
    return decision;
}

} // namespace

class LedgerRestoreTest final : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }
    void describesWhatWasRestored_data()
    {
        QTest::addColumn<int>("verdict"); // negative: no decision
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("text");
        QTest::newRow("park") << int(PortfolioDecision::Verdict::Park) << false << QStringLiteral("decision “Park”");
        QTest::newRow("continue and mark")
            << int(PortfolioDecision::Verdict::Weiter) << true << QStringLiteral("decision “Continue” and In Progress");
        QTest::newRow("mark only") << -1 << true << QStringLiteral("In Progress");
    }
    void describesWhatWasRestored()
    {
        QFETCH(int, verdict);
        QFETCH(bool, mark);
        QFETCH(QString, text);
        DecisionLedger::Repair repair;
        if (verdict >= 0)
            repair.decision = decided(PortfolioDecision::Verdict(verdict));
        if (mark)
            repair.inProgressSince = QStringLiteral("2026-01-01T00:00:00Z");
        QCOMPARE(LedgerRestore::describe(repair), text);
    }

    void lostValuesGoBackIntoTheRecords()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString dev = fixture.repositories(QStringLiteral("dev"),
                                                 {QStringLiteral("parked"), QStringLiteral("going"),
                                                  QStringLiteral("merging"), QStringLiteral("mine"),
                                                  QStringLiteral("untouched")});
        const QString parked = dev + QStringLiteral("/parked");
        const QString going = dev + QStringLiteral("/going");
        const QString merging = dev + QStringLiteral("/merging");
        const QString mine = dev + QStringLiteral("/mine");
        // Records exist, but lost their values; the ledger still has them.
        for (const QString& path : {parked, going, merging, mine})
            test::writeFile(ProjectScanner::recordPath(path), json::compact(ProjectScanner::newRecord(path).toJson()));
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Park), parked);
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Weiter), going);
        fixture.ledger().recordInProgress(QStringLiteral("2026-01-05T00:00:00Z"), going);
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Stopp), merging);
        test::writeFile(merging + QStringLiteral("/.git/MERGE_HEAD"), "abc\n");
        // This record holds another decision than the ledger: the record wins.
        WibbeltData own = ProjectScanner::newRecord(mine);
        own.decision = decided(PortfolioDecision::Verdict::Merge);
        test::writeFile(ProjectScanner::recordPath(mine), json::compact(own.toJson()));
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Park), mine);
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Park), dev + QStringLiteral("/untouched"));

        fixture.watch(dev); // the full refresh runs the restore
        QVERIFY(fixture.settle());

        const auto parkedRecord = StoreFixture::record(parked);
        QCOMPARE(parkedRecord->decision->verdict, PortfolioDecision::Verdict::Park);
        QCOMPARE(parkedRecord->retired, std::optional(true));
        const auto goingRecord = StoreFixture::record(going);
        QCOMPARE(goingRecord->decision->verdict, PortfolioDecision::Verdict::Weiter);
        QCOMPARE(goingRecord->retired, std::optional(false));
        QCOMPARE(goingRecord->inProgressSince, std::optional(QStringLiteral("2026-01-05T00:00:00Z")));
        QVERIFY(!StoreFixture::record(merging)->decision);
        QCOMPARE(StoreFixture::record(mine)->decision->verdict, PortfolioDecision::Verdict::Merge);
        QCOMPARE(fixture.ledger().snapshot().entries.at(mine).decision->verdict, PortfolioDecision::Verdict::Merge);
        QVERIFY(!QFileInfo::exists(ProjectScanner::recordPath(dev + QStringLiteral("/untouched"))));
        QVERIFY(store.ledgerRestore().ledgerRestoring().isEmpty());

        // The cache was re-read, and the last restore shows on the status line.
        const auto& cache = store.state().cachedFolders;
        const auto cachedGoing = std::find_if(cache.begin(), cache.end(),
                                              [&](const FolderCache& row) { return row.path == going; });
        QVERIFY(cachedGoing->data->decision);
        QVERIFY(
            store.state().statusLine().endsWith(QStringLiteral(": restored decision “Park”"))
            || store.state().statusLine().endsWith(QStringLiteral(": restored decision “Continue” and In Progress")));
        WibbeltLogger::flush();
        const QString log = QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
        QVERIFY(log.contains(QStringLiteral("Restored in parked: decision “Park” — the .wibbelt had lost it")));
        QVERIFY(log.contains(
            QStringLiteral("Restored in going: decision “Continue” and In Progress — the .wibbelt had lost it")));

        // Once the merge is over, the next reconciliation restores that project too.
        QFile::remove(merging + QStringLiteral("/.git/MERGE_HEAD"));
        fixture.await(store.cache().refreshCache());
        QVERIFY(fixture.settle());
        QCOMPARE(StoreFixture::record(merging)->decision->verdict, PortfolioDecision::Verdict::Stopp);
    }

    void aSecondReconciliationLeavesRepairsUnderWayAlone()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString dev = fixture.repositories(QStringLiteral("dev"), {QStringLiteral("p")});
        const QString project = dev + QStringLiteral("/p");
        test::writeFile(ProjectScanner::recordPath(project),
                        json::compact(ProjectScanner::newRecord(project).toJson()));
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Park), project);
        fixture.watch(dev);
        // Two rebuilds in a row: the second finds the repair under way or already done.
        store.ledgerRestore().restoreFromLedger();
        store.ledgerRestore().restoreFromLedger();
        QVERIFY(fixture.settle());
        QCOMPARE(StoreFixture::record(project)->decision->verdict, PortfolioDecision::Verdict::Park);
        QVERIFY(store.ledgerRestore().ledgerRestoring().isEmpty());
    }
};

TAVRIN_TEST(LedgerRestoreTest)
#include "LedgerRestoreTest.moc"
