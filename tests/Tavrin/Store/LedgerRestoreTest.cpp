/*
 * Checks how a decision or in-progress mark that a project's record has lost comes back from the
 * ledger, and when it must not. The tests bring the record and the ledger out of step, by writing
 * record files, filling the ledger directly or going through the scanner, and then reconcile them.
 * That happens through the store's full refresh, through LedgerRestore itself, or in the scanner's
 * two steps, where reconcileWithLedger chooses repairs and restoreFromLedger writes one. Where the
 * store does the work, the fixture has to settle before results are read.
 */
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

// Reason and time are the same for every verdict, so two decisions made here differ in their
// verdict alone, and that is what the tests compare.
PortfolioDecision decided(PortfolioDecision::Verdict verdict)
{
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.reason = QStringLiteral("chosen");
    decision.decidedAt = QStringLiteral("2026-01-02T03:04:05Z");
    return decision;
}

// A store that watches one project, "p"; `path` is empty when the watch did not settle.
struct OneProject {
    // The order of these members matters: they are initialized from top to bottom, path needs the
    // fixture, and project needs both.
    StoreFixture fixture;
    QString path = watch(fixture);
    // An empty path means the discovered projects cannot be relied on, and front() of an empty
    // list would be undefined, so a default project is used instead.
    ProjectScanner::DiscoveredProject project = path.isEmpty() ? ProjectScanner::DiscoveredProject{}
                                                               : fixture.store().state().discoveredProjects.front();

    // Static because it runs while the object is still being built. A failure is handed back as an
    // empty path, since QVERIFY returns without a value and so works only in void functions; the
    // tests check the path first.
    static QString watch(StoreFixture& fixture)
    {
        const QString dev = fixture.repositories(QStringLiteral("dev"), {QStringLiteral("p")});
        fixture.watch(dev);
        return fixture.settle() ? dev + QStringLiteral("/p") : QString();
    }
};

} // namespace

// The log redirection is the only state the tests share; each one that needs a store builds its
// own fixture.
class LedgerRestoreTest final : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // Qt Test calls this once before the first test and cleanupTestCase once after the last, so
    // the redirection lasts for the run and not for the lifetime of the object.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }
    void describesWhatWasRestored_data()
    {
        QTest::addColumn<int>("verdict"); // negative: no decision
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("text");
        QTest::newRow("park") << int(PortfolioDecision::Verdict::Park) << false << QStringLiteral("decision “Park”");
        // The text uses the shown name, "Continue" for Weiter, and joins the two parts with "and".
        // A repair with a mark alone does not mention a decision.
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
        // Only the presence of the mark reaches the text, not its time.
        if (mark)
            repair.inProgressSince = QStringLiteral("2026-01-01T00:00:00Z");
        QCOMPARE(LedgerRestore::describe(repair), text);
    }

    // Five projects take one path each: parked gets a decision back, going a decision and a mark,
    // merging has to wait, mine keeps its own decision, and untouched has no record to repair.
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
        // These go straight into the ledger and not through the scanner, so the records stay
        // without the values.
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Park), parked);
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Weiter), going);
        // A second lost value for the same project: both must return in one repair, as the single
        // log line for "going" shows further down.
        fixture.ledger().recordInProgress(QStringLiteral("2026-01-05T00:00:00Z"), going);
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Stopp), merging);
        // Git keeps MERGE_HEAD while a merge is unfinished, and a project in that state is not
        // restored.
        test::writeFile(merging + QStringLiteral("/.git/MERGE_HEAD"), "abc\n");
        // This record holds another decision than the ledger: the record wins.
        WibbeltData own = ProjectScanner::newRecord(mine);
        // Replaces the blank record written by the loop above, so record and ledger now disagree:
        // Merge against Park.
        own.decision = decided(PortfolioDecision::Verdict::Merge);
        test::writeFile(ProjectScanner::recordPath(mine), json::compact(own.toJson()));
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Park), mine);
        // Only the ledger knows this project, and a restore must not create a record file for it.
        fixture.ledger().recordDecision(decided(PortfolioDecision::Verdict::Park), dev + QStringLiteral("/untouched"));

        fixture.watch(dev); // the full refresh runs the restore
        QVERIFY(fixture.settle());

        const auto parkedRecord = StoreFixture::record(parked);
        QCOMPARE(parkedRecord->decision->verdict, PortfolioDecision::Verdict::Park);
        // The ledger was given only the verdict; the retired flag follows from it on restore, true
        // for Park and an explicit false for Weiter.
        QCOMPARE(parkedRecord->retired, std::optional(true));
        const auto goingRecord = StoreFixture::record(going);
        QCOMPARE(goingRecord->decision->verdict, PortfolioDecision::Verdict::Weiter);
        QCOMPARE(goingRecord->retired, std::optional(false));
        QCOMPARE(goingRecord->inProgressSince, std::optional(QStringLiteral("2026-01-05T00:00:00Z")));
        QVERIFY(!StoreFixture::record(merging)->decision);
        QCOMPARE(StoreFixture::record(mine)->decision->verdict, PortfolioDecision::Verdict::Merge);
        // The disagreement is settled in both places: the ledger entry, Park before, now reads
        // Merge like the record.
        QCOMPARE(fixture.ledger().snapshot().entries.at(mine).decision->verdict, PortfolioDecision::Verdict::Merge);
        QVERIFY(!QFileInfo::exists(ProjectScanner::recordPath(dev + QStringLiteral("/untouched"))));
        // No project may remain marked as being restored once the work is done.
        QVERIFY(store.ledgerRestore().ledgerRestoring().isEmpty());

        // The cache was re-read, and the last restore shows on the status line.
        const auto& cache = store.state().cachedFolders;
        const auto cachedGoing = std::find_if(cache.begin(), cache.end(),
                                              [&](const FolderCache& row) { return row.path == going; });
        QVERIFY(cachedGoing->data->decision);
        // Two projects were restored and either may finish last, so both endings are accepted.
        QVERIFY(
            store.state().statusLine().endsWith(QStringLiteral(": restored decision “Park”"))
            || store.state().statusLine().endsWith(QStringLiteral(": restored decision “Continue” and In Progress")));
        // Flushed first, so that the lines are in the file before it is read.
        WibbeltLogger::flush();
        const QString log = QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
        QVERIFY(log.contains(QStringLiteral("Restored in parked: decision “Park” — the .wibbelt had lost it")));
        QVERIFY(log.contains(
            QStringLiteral("Restored in going: decision “Continue” and In Progress — the .wibbelt had lost it")));

        // Once the merge is over, the next reconciliation restores that project too.
        QFile::remove(merging + QStringLiteral("/.git/MERGE_HEAD"));
        // Awaiting covers the refresh itself, and settling covers the work the store starts from
        // it. The Stopp decision has waited in the ledger all along.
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
        // Called without settling in between, so it does not wait for the first call's repair. The
        // decision must still arrive, and the set of running restores must end up empty.
        store.ledgerRestore().restoreFromLedger();
        QVERIFY(fixture.settle());
        QCOMPARE(StoreFixture::record(project)->decision->verdict, PortfolioDecision::Verdict::Park);
        QVERIFY(store.ledgerRestore().ledgerRestoring().isEmpty());
    }
    // The full refresh reads the cache, which stands a moment behind a decision made on a worker
    // and its undo: what the ledger alone holds is judged from the records as they read now.
    void anUndoTheCacheHasNotSeenStays()
    {
        OneProject one;
        QVERIFY(!one.path.isEmpty());
        // The names refer to the members of "one" and are not copies, so changes go to the same
        // fixture and "one" has to outlive them.
        auto& [fixture, path, project] = one;
        WibbeltStore& store = fixture.store();
        ProjectScanner& scanner = *store.scanner();
        // Decided, and the cache is read again: it now says "Park".
        scanner.setDecision(project, decided(PortfolioDecision::Verdict::Park), true);
        // The scanner's change does not reach the cache by itself; this re-read is what puts
        // "Park" there.
        fixture.await(store.cache().refreshOne(project));
        // Undone; a refresh starts before the cache has read the record again.
        scanner.setDecision(project, std::nullopt, false);
        // At this point only the cache still says "Park", while record and ledger have no
        // decision. Taking the cache's word would bring the undone decision back.
        store.ledgerRestore().restoreFromLedger();
        QVERIFY(fixture.settle());
        fixture.await(store.cache().refreshCache());
        QVERIFY(fixture.settle());
        QCOMPARE(StoreFixture::record(path)->decision, std::nullopt);
        // On a missing key the index operator supplies a default entry, so this holds both for an
        // entry without a decision and for one that is gone.
        QCOMPARE(fixture.ledger().snapshot().entries[path].decision, std::nullopt);
    }

    // A repair chosen from the records and the ledger is written only while both read as they did.
    void aRestoreYieldsToWhatChangedSinceItWasChosen_data()
    {
        // An empty value means that nothing happened in between, the one case where the restore
        // may write.
        QTest::addColumn<QString>("since");
        QTest::newRow("nothing") << QString();
        QTest::newRow("decided by hand") << QStringLiteral("decide");
        QTest::newRow("decided and undone") << QStringLiteral("decide and undo");
        QTest::newRow("marked in progress") << QStringLiteral("mark");
    }
    void aRestoreYieldsToWhatChangedSinceItWasChosen()
    {
        QFETCH(QString, since);
        OneProject one;
        QVERIFY(!one.path.isEmpty());
        auto& [fixture, path, project] = one;
        WibbeltStore& store = fixture.store();
        ProjectScanner& scanner = *store.scanner();
        // The record lost the decision the ledger still holds.
        scanner.setDecision(project, decided(PortfolioDecision::Verdict::Stopp), true);
        // A blank record over the decided one: the Stopp decision is now in the ledger alone.
        test::writeFile(ProjectScanner::recordPath(path), json::compact(ProjectScanner::newRecord(path).toJson()));
        // This only chooses. The record is still without a decision afterwards, which leaves room
        // for the changes below before anything is written.
        const auto chosen = scanner.reconcileWithLedger({path});
        QCOMPARE(chosen.size(), std::size_t(1));
        QCOMPARE(chosen.front().repair.decision->verdict, PortfolioDecision::Verdict::Stopp);

        std::optional<PortfolioDecision::Verdict> expected = PortfolioDecision::Verdict::Stopp;
        // The prefix covers two rows: "decide and undo" sets Merge here and takes it away in the
        // next block, so it ends with no decision.
        if (since.startsWith(QStringLiteral("decide"))) {
            scanner.setDecision(project, decided(PortfolioDecision::Verdict::Merge), true);
            expected = PortfolioDecision::Verdict::Merge;
        }
        if (since == QStringLiteral("decide and undo")) {
            scanner.setDecision(project, std::nullopt, false);
            expected = std::nullopt;
        }
        // The mark leaves the decision alone, yet the repair is refused as a whole: Stopp does not
        // come back, and no decision is expected.
        if (since == QStringLiteral("mark")) {
            scanner.setInProgress(project, QStringLiteral("2026-02-01T00:00:00Z"));
            expected = std::nullopt;
        }
        // The result says whether the repair was written: true for the untouched row, false for
        // the other three.
        QCOMPARE(scanner.restoreFromLedger(project, chosen.front()), since.isEmpty());
        const auto record = StoreFixture::record(path);
        QCOMPARE(record->decision ? std::optional(record->decision->verdict) : std::nullopt, expected);
    }
};

TAVRIN_TEST(LedgerRestoreTest)
#include "LedgerRestoreTest.moc"
