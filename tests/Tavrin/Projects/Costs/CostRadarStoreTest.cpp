/*
 * Checks the store that scans projects for running costs and keeps a book of monthly amounts. The
 * tests set rows, a settable clock and a fake scanner in a rig, start scans or record amounts, and
 * then read back reports, hints, notes, signals and the book file. Hints join three inputs: the
 * last report, the booked amounts and the current decision of the row, so a test may change one of
 * them without repeating the others. The rig owns the clock and rows that the radar's callbacks
 * read, which makes its member order matter.
 */
#include "Tavrin/Projects/CostRadarStore.h"
#include "Tavrin/ReadModel/CostNoteSource.h"
#include "tests/Tavrin/Projects/Costs/CostReports.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;

namespace {

// One radar over its own store, rows and book file; its scans are counted and answer with one
// project per candidate holding a Supabase service and a domain.
struct RadarRig {
    // Outlives the store, which reads it.
    QDateTime now = rowsNow();
    // Members are destroyed in reverse order, so the radar at the end goes first, while the store,
    // the folder and the rows it refers to still exist.
    StoreFixture fixture;
    QTemporaryDir dir;
    // The radar gets a reference to this vector through its rows source, so a test can change a
    // row in place and the next question sees it.
    std::vector<SteeringItem> rows;
    // Shared with the scanner, which holds its own reference and so does not depend on the rig's
    // lifetime. Atomic, so that a scan on another thread may count too.
    std::shared_ptr<std::atomic<int>> scans = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<CostRadarStore> radar;

    // The callbacks capture this, so a rig must stay where it was built and not be copied or
    // moved.
    explicit RadarRig(const QString& bookPath = {})
    {
        // An empty path means the rig's own book. A test that needs a file present at start has to
        // write it first and pass its path in.
        radar = std::make_unique<CostRadarStore>(fixture.store(), bookPath.isEmpty() ? bookFile() : bookPath);
        radar->setRowsSource([this]() -> const std::vector<SteeringItem>& { return rows; });
        fixture.store().setClock([this] { return now; });
        // Copies the counter's pointer instead of capturing this, unlike the two callbacks above.
        radar->setScanner([scans = scans](const std::vector<CostCandidate>& candidates, const QStringList&) {
            ++*scans;
            return serviceAndDomainReport(candidates);
        });
    }
    // The support folder does not exist at first, as the temporary directory starts out empty.
    // Recording an amount therefore has to create it.
    QString bookFile() const { return dir.path() + QStringLiteral("/support/costs.json"); }
    // Waits for the scan to finish, so that a test can check the result in its next statement.
    void scan(bool force) { fixture.await(radar->scanCosts(force)); }
};

} // namespace

// Qt Test runs the private slots one by one and calls a slot ending in _data first to fill the
// table of the slot it is named after. Tests that need a store build their own rig, so no scan
// time or book carries over from one to the next.
class CostRadarStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void candidates_data()
    {
        QTest::addColumn<SteeringItem>("row");
        QTest::addColumn<QString>("state"); // empty: no candidate
        // 29 and 30 days pin both sides of the limit: the 30th quiet day is the first that makes
        // an undecided project a candidate.
        QTest::newRow("undecided, quiet 29 days") << SteeringItem(Row(QStringLiteral("a")).stale(29)) << "";
        QTest::newRow("undecided, quiet 30 days")
            << SteeringItem(Row(QStringLiteral("a")).stale(30)) << "quiet for 30 days";
        // A freeze outranks the verdict to continue, and the state names the freeze.
        QTest::newRow("frozen continue") << SteeringItem(
            Row(QStringLiteral("a")).decided(decision(Verdict::Weiter)).frozen())
                                         << "Frozen";
        // Being frozen counts only together with a decision. Without one the quiet days decide,
        // and 3 are too few.
        QTest::newRow("frozen without decision is judged by staleness")
            << SteeringItem(Row(QStringLiteral("a")).frozen().stale(3)) << "";
        // A park that has come due is treated like no decision: the state gives the 40 quiet days
        // and not "Park".
        QTest::newRow("due park, not frozen")
            << SteeringItem(Row(QStringLiteral("a")).dueParked().stale(40)) << "quiet for 40 days";
        QTest::newRow("park") << SteeringItem(Row(QStringLiteral("a")).decided(decision(Verdict::Park))) << "Park";
        QTest::newRow("stop") << SteeringItem(Row(QStringLiteral("a")).decided(decision(Verdict::Stopp))) << "Stop";
        QTest::newRow("merge") << SteeringItem(Row(QStringLiteral("a")).decided(decision(Verdict::Merge))) << "Merge";
        // A decision to continue shields the project from the staleness rule, even after 90 quiet
        // days.
        QTest::newRow("continue") << SteeringItem(Row(QStringLiteral("a")).decided(decision(Verdict::Weiter)).stale(90))
                                  << "";
    }
    void candidates()
    {
        QFETCH(SteeringItem, row);
        QFETCH(QString, state);
        const auto found = CostRadarStore::costCandidates({row}, rowsNow());
        // No candidate becomes an empty string, which equals the empty state of the table, so one
        // comparison covers both outcomes.
        QCOMPARE(found.empty() ? QString() : found.front().state, state);
        if (!found.empty())
            QCOMPARE(found.front().path, row.path);
    }

    // The limit applies to unforced scans. One second short of an hour nothing runs, a forced scan
    // runs regardless, and a full hour after that an unforced one runs again.
    void scansAtMostHourly()
    {
        RadarRig rig;
        rig.rows = {Row(QStringLiteral("old")).decided(decision(Verdict::Stopp))};
        QSignalSpy reports(rig.radar.get(), &CostRadarStore::reportChanged);
        rig.scan(false);
        QCOMPARE(rig.scans->load(), 1);
        QCOMPARE(rig.radar->costReport()->size(), size_t(1));
        // The scan time comes from the store's clock, which the rig sets, so it can be compared
        // exactly.
        QCOMPARE(rig.radar->costScannedAt(), std::optional(rig.now));
        // The clock callback reads this field at each call, so moving it forward is enough to let
        // time pass.
        rig.now = rig.now.addSecs(3599);
        rig.scan(false);
        QCOMPARE(rig.scans->load(), 1);
        rig.scan(true);
        QCOMPARE(rig.scans->load(), 2);
        // Exactly 3600 seconds after the forced scan: the hour is complete at its last second, not
        // one second later.
        rig.now = rig.now.addSecs(3600);
        rig.scan(false);
        QCOMPARE(rig.scans->load(), 3);
        // One signal for each of the three scans that ran. The skipped call at 3599 seconds sends
        // none.
        QCOMPARE(reports.size(), 3);
        QVERIFY(!rig.radar->costScanning());
    }

    // Forced requests that arrive during a scan are merged into a single repeat: one running scan
    // plus two forced requests give two scans, not three.
    void forcedDuringScanRepeatsOnce()
    {
        RadarRig rig;
        QSignalSpy scanning(rig.radar.get(), &CostRadarStore::scanningChanged);
        // Not awaited yet, so that the following calls meet a scan under way. The flag is already
        // set when the call returns.
        QCoro::Task<> first = rig.radar->scanCosts(true);
        QVERIFY(rig.radar->costScanning());
        rig.fixture.await(rig.radar->scanCosts(false)); // changes nothing
        rig.fixture.await(rig.radar->scanCosts(true));
        rig.fixture.await(rig.radar->scanCosts(true));
        // The task can be moved but not copied, hence the move into await.
        rig.fixture.await(std::move(first));
        QCOMPARE(rig.scans->load(), 2);
        // The flag stays on between the first scan and its repeat, so a view sees one continuous
        // scan.
        QCOMPARE(scanning.size(), 2); // on, then off once
    }

    void hintFollowsTheDecision()
    {
        RadarRig rig;
        rig.rows = {Row(QStringLiteral("old")).decided(decision(Verdict::Stopp))};
        const QString path = rig.rows.front().path;
        QCOMPARE(rig.radar->costHint(path), std::nullopt); // no report yet
        rig.scan(true);
        // The report holds a Supabase service without an amount and a domain estimated at €1. The
        // unknown price makes it "at least".
        QCOMPARE(rig.radar->costHint(path), std::optional<QString>(QStringLiteral("at least €1/month")));
        QCOMPARE(rig.radar->costItemsToSave(path).size(), size_t(2));
        QCOMPARE(rig.radar->providersToSave(path), (QStringList{"Supabase", "Domain"}));
        // An item's key is its provider and its name joined by a middle dot, and the lookup needs
        // the full key.
        QCOMPARE(rig.radar->costItem(path, QStringLiteral("Domain·old.com"))->detail, QStringLiteral("old.com"));
        QCOMPARE(rig.radar->costItem(path, QStringLiteral("Domain·other.com")), std::nullopt);
        QVERIFY(rig.radar->setCost(20, path, QStringLiteral("Supabase·old")));
        // 20 booked plus 1 estimated for the domain. It remains "at least", because the domain's
        // share is still an estimate.
        QCOMPARE(rig.radar->costHint(path), std::optional<QString>(QStringLiteral("at least €21/month")));
        // Deciding to continue ends the hint although the report still lists the project.
        rig.rows.front().decision = decision(Verdict::Weiter);
        // No new scan was made: the decision is looked up when the hint is asked for, not stored
        // with the report.
        QCOMPARE(rig.radar->costHint(path), std::nullopt);
        QVERIFY(rig.radar->costItemsToSave(path).empty());
        QVERIFY(rig.radar->providersToSave(path).isEmpty());
        // The report itself is not filtered by the decision, unlike the hint and the two lists to
        // save.
        QVERIFY(rig.radar->costProject(path).has_value());
    }

    // The radar fills the read model's notes itself, with no view registered, and clears them
    // when it goes.
    void notesReachTheReadModelWhileTheRadarLives()
    {
        RadarRig rig;
        const WibbeltStore& store = rig.fixture.store();
        FolderCache known = folder(QStringLiteral("old"));
        // The store has to know the folder, because showing the costs later turns its path into an
        // id.
        rig.fixture.store().setCachedFolders({known});
        rig.rows = {Row(QStringLiteral("old")).decided(decision(Verdict::Stopp))};
        QCOMPARE(costNote(store, known.path), std::nullopt); // no report yet
        QObject watcher;
        int changes = 0;
        watchCostNotes(store, &watcher, [&changes] { ++changes; });
        rig.scan(true);
        // A scan tells the watchers once, after which the note can be read.
        QCOMPARE(changes, 1);
        QCOMPARE(costNote(store, known.path),
                 std::optional(CostNote{QStringLiteral("at least €1/month"), {"Supabase", "domain old.com"}}));
        QVERIFY(rig.radar->setCost(20, known.path, QStringLiteral("Supabase·old")));
        // Booking an amount changes the hint, so the note is told anew without a scan.
        QCOMPARE(changes, 2);
        std::vector<std::pair<MainList, std::optional<QString>>> shown;
        rig.radar->setListShower(
            [&](MainList list, std::optional<QString> select) { shown.emplace_back(list, select); });
        // The call goes through the read model and still ends in the list shower that was given to
        // the radar.
        showCosts(store, known.path);
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown.front().second, std::optional(known.id.toString(QUuid::WithoutBraces).toUpper()));
        // Destroyed ahead of the rest of the rig, so that the store can be asked what is left
        // behind.
        rig.radar.reset();
        QCOMPARE(costNote(store, known.path), std::nullopt);
        showCosts(store, known.path); // reaches nothing once the radar is gone
        QCOMPARE(shown.size(), size_t(1));
    }

    void sortedAndTotal()
    {
        RadarRig rig;
        // The order given here differs from the expected one, so an unsorted result would fail.
        rig.rows = {Row(QStringLiteral("Beta")).decided(decision(Verdict::Stopp)),
                    Row(QStringLiteral("alpha")).decided(decision(Verdict::Stopp)),
                    Row(QStringLiteral("dear")).decided(decision(Verdict::Park))};
        rig.scan(true);
        QVERIFY(rig.radar->setCost(30, rig.rows[2].path, QStringLiteral("Supabase·dear")));
        QStringList names;
        for (const CostProject& project : rig.radar->costProjectsSorted())
            names << project.name;
        // Dearest first: dear costs 30 + 1 = 31. The other two tie at 1 and are ordered by name
        // without regard to case, as otherwise "Beta" would come before "alpha".
        QCOMPARE(names, (QStringList{"dear", "alpha", "Beta"}));
        const CostSum total = rig.radar->costTotal();
        // 30 booked plus three domains at 1 each. The two unknowns are the Supabase services of
        // alpha and Beta.
        QCOMPARE(total.known, 33.0);
        QCOMPARE(total.unknown, 2);
        QVERIFY(total.estimated);
    }

    void setCostClampsAndRemoves()
    {
        RadarRig rig;
        QSignalSpy changes(rig.radar.get(), &CostRadarStore::bookChanged);
        // A negative amount is stored as 0, not refused, so the call still succeeds.
        QVERIFY(rig.radar->setCost(-5, QStringLiteral("/p/a"), QStringLiteral("Fly.io·a")));
        QCOMPARE(rig.radar->costBook().amount(QStringLiteral("/p/a"), QStringLiteral("Fly.io·a")), std::optional(0.0));
        // NaN is stored as 0 as well. It is unequal even to itself, so a book holding it could not
        // be compared with its own copy.
        QVERIFY(
            rig.radar->setCost(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("/p/a"), QStringLiteral("x")));
        QCOMPARE(rig.radar->costBook().amount(QStringLiteral("/p/a"), QStringLiteral("x")), std::optional(0.0));
        QVERIFY(rig.radar->setCost(0, QStringLiteral("/p/a"), QStringLiteral("x"))); // equal: no change told
        QCOMPARE(changes.size(), 2);
        // No value removes the entry, whereas 0 stays in the book as a known amount.
        QVERIFY(rig.radar->setCost(std::nullopt, QStringLiteral("/p/a"), QStringLiteral("x")));
        QVERIFY(rig.radar->setCost(std::nullopt, QStringLiteral("/p/a"), QStringLiteral("Fly.io·a")));
        // Removing the last amount of a project removes the project's own entry too, so no empty
        // group remains.
        QVERIFY(rig.radar->costBook().amounts.isEmpty());
        // What the file holds is what the next start reads.
        CostRadarStore again(rig.fixture.store(), rig.bookFile());
        QCOMPARE(again.costBook(), rig.radar->costBook());
    }

    // A book that cannot be written is reported and the amount is not taken.
    void failedWriteIsReported()
    {
        QTemporaryDir dir;
        // A plain file stands where a folder is needed, so creating the book below it fails
        // whatever the user's permissions are.
        writeFile(dir.path() + QStringLiteral("/blocked"), "a file where the folder should be");
        RadarRig rig(dir.path() + QStringLiteral("/blocked/costs.json"));
        QSignalSpy changes(rig.radar.get(), &CostRadarStore::bookChanged);
        QVERIFY(!rig.radar->setCost(12, QStringLiteral("/p/a"), QStringLiteral("Fly.io·a")));
        // The book in memory does not run ahead of the file: after a failed write neither the
        // amount nor a change signal appears.
        QVERIFY(rig.radar->costBook().amounts.isEmpty());
        QCOMPARE(changes.size(), 0);
        const QString status = rig.fixture.store().state().statusLine();
        // Compares the beginning alone, which leaves the rest of the message free.
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ Monthly cost of Fly.io·a not saved")), qPrintable(status));
    }

    // An undecodable book stays untouched until an amount is recorded, then is kept aside.
    void undecodableBookIsCopiedAside()
    {
        // Lends its folder and path, and has to live to the end of the test because its temporary
        // directory is deleted with it. Its own radar started before the file existed.
        RadarRig probe;
        const QString path = probe.bookFile();
        writeFile(path, "{\"amounts\": [broken");
        RadarRig rig(path);
        QVERIFY(rig.radar->costBook().amounts.isEmpty());
        // Reading at start must not write, or the user's unreadable amounts would be replaced by
        // an empty book.
        QCOMPARE(readFile(path), QByteArray("{\"amounts\": [broken"));
        QVERIFY(rig.radar->setCost(4, QStringLiteral("/p/a"), QStringLiteral("Domain·a.com")));
        // The new book replaces the broken file under the same name and can be decoded again.
        QCOMPARE(CostBook::fromBytes(readFile(path))->amount(QStringLiteral("/p/a"), QStringLiteral("Domain·a.com")),
                 std::optional(4.0));
        const QStringList kept = QDir(QFileInfo(path).path()).entryList({QStringLiteral("costs.json.unreadable-*")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readFile(QFileInfo(path).path() + QLatin1Char('/') + kept.front()),
                 QByteArray("{\"amounts\": [broken"));
        // Later writes replace the file as usual, keeping no further copy.
        QVERIFY(rig.radar->setCost(5, QStringLiteral("/p/a"), QStringLiteral("Domain·a.com")));
        QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("costs.json.unreadable-*")}).size(), 1);
    }

    // An older key carries the word "Projekt" before the name. Where the newer key exists as well,
    // its amount wins: 7 stays, and 5 is neither kept nor added.
    void olderKeysAreMovedAtStart()
    {
        RadarRig probe;
        const QString path = probe.bookFile();
        writeFile(path, R"({"amounts":{"/p/a":{"Supabase·Projekt abc":5,"Supabase·abc":7}}})");
        RadarRig rig(path);
        QCOMPARE(rig.radar->costBook().amountsOf(QStringLiteral("/p/a")),
                 (CostRadar::Amounts{{QStringLiteral("Supabase·abc"), 7}}));
        // The moved keys are written back at start, without waiting for an amount to be recorded.
        QCOMPARE(CostBook::fromBytes(readFile(path)), rig.radar->costBook());
    }

    // A known path selects its project by id, in upper case and without braces. An unknown path
    // still opens the list, with nothing selected.
    void showCostsSelectsTheProject()
    {
        RadarRig rig;
        FolderCache known = folder(QStringLiteral("shop"));
        rig.fixture.store().setCachedFolders({known});
        std::vector<std::pair<MainList, std::optional<QString>>> shown;
        rig.radar->setListShower(
            [&](MainList list, std::optional<QString> select) { shown.emplace_back(list, select); });
        rig.radar->showCosts(known.path);
        rig.radar->showCosts(QStringLiteral("/nowhere"));
        QCOMPARE(shown.size(), size_t(2));
        QCOMPARE(shown[0].first, MainList::Kosten);
        QCOMPARE(shown[0].second, std::optional(known.id.toString(QUuid::WithoutBraces).toUpper()));
        QCOMPARE(shown[1].second, std::nullopt);
    }
};

TAVRIN_TEST(CostRadarStoreTest)
#include "CostRadarStoreTest.moc"
