/*
 * Drives the steering slice end to end and checks what reaches the project record, the ledger, the
 * status line and the cached rows. Two kinds of setup serve the tests: real repositories, where
 * decisions run as coroutines and write records, and rows held in the cache, where a change is a
 * replaced row and nothing has to be awaited. Both read the time from a field that a test moves by
 * hand, so review dates and day counts are exact. Decision tests start a task, await it and then
 * read the record back; row tests compare build counters, versions and signal counts before and
 * after a change.
 */
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/StoreLog.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/Tavrin/Steering/SteeringLookups.h"
#include "tests/support/GuiWorkProbe.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using Source = PortfolioDecision::Source;

namespace {

// A store over real repositories with the steering slice attached and a fixed clock.
struct Portfolio {
    // Outlives the store, which reads it.
    QDateTime now = QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
    StoreFixture fixture;
    // Set in the constructor body and owned by the store, so it is valid as long as the fixture
    // is.
    SteeringStore* steering = nullptr;

    explicit Portfolio(const QStringList& names)
    {
        // The slice is attached and the clock set before any repository is watched, so whatever
        // the scan sets off already runs on the test's time.
        steering = &fixture.store().attach<SteeringStore>();
        // The closure captures this and reads the field at each call, so assigning to now in a
        // test moves the store's clock at once. It also ties the object to its address: a copied
        // or moved one would leave the store reading the old field.
        fixture.store().setClock([this] { return now; });
        fixture.watch(fixture.repositories(QStringLiteral("projects"), names));
    }
    WibbeltStore& store() { return fixture.store(); }
    const SteeringItem& row(const QString& name) { return rowNamed(*steering, name); }
    std::optional<PortfolioDecision> stored(const QString& name) { return storedDecision(*steering, name); }
    // Hands out copies in the order of the names. A batch changes the very rows it was given, and
    // the tests still need the ids and order from before it.
    std::vector<SteeringItem> rows(const QStringList& names)
    {
        std::vector<SteeringItem> picked;
        for (const QString& name : names)
            picked.push_back(row(name));
        return picked;
    }
    QString fixture_status() { return fixture.store().state().statusLine(); }
};

// Kept outside the struct because tests work out commit dates from it while building the rows,
// before a CachedRows exists to ask for its time.
const QDateTime cachedNow = QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);

// The steering slice over project rows held only in the store's cache, read at a fixed time.
struct CachedRows {
    // Outlives the store, which reads it.
    QDateTime now = cachedNow;
    StoreFixture fixture;
    // Bound from the fixture in its initialiser, so the fixture has to stay declared above it:
    // members are initialised in the order of declaration.
    SteeringStore& steering = fixture.store().attach<SteeringStore>();

    // The clock is set before the rows go in, so the day counts made from them are measured from
    // the fixed time and not from the real date.
    explicit CachedRows(std::vector<FolderCache> rows)
    {
        fixture.store().setClock([this] { return now; });
        fixture.store().setCachedFolders(std::move(rows));
    }
    WibbeltStore& store() { return fixture.store(); }
    // The cached row of that project, with its record edited.
    FolderCache edited(const QUuid& id, const std::function<void(WibbeltData&)>& edit)
    {
        // The id must be one of a cached row that has a record, as the search result and the data
        // are dereferenced unchecked. The row is copied before the edit, so the cache stays as it
        // was until the caller passes the result to replaceRow.
        const auto& rows = store().state().cachedFolders;
        FolderCache row = *std::ranges::find(rows, id, &FolderCache::id);
        edit(*row.data);
        return row;
    }
};

// Builds an edit that gives a record a commit history. It serves both as the setup of a new row
// and as the change made to an existing one.
std::function<void(WibbeltData&)> committed(const QDateTime& when, qint64 commits)
{
    // Captures by value, because the returned function is called after the arguments of this call
    // are gone.
    return [=](WibbeltData& data) {
        data.git.isRepo = true;
        data.git.lastCommitDate = PortfolioDecision::iso(when);
        data.git.totalCommits = commits;
    };
}

// `count` rows as a scan of many clones finds them: every other one of a single name family
// ("clone-7"), the rest names of their own, worked on in the last weeks: more clear continues
// than the limit of active projects.
std::vector<FolderCache> clones(int count, const QDateTime& now)
{
    std::vector<FolderCache> rows;
    for (int i = 0; i < count; ++i) {
        QString name = QStringLiteral("clone-%1").arg(i);
        // Odd numbers get a name spelled from their base 26 digits, lowest first: 1 gives "ownb",
        // 27 gives "ownbb" and 53 gives "ownbc". Different numbers give different letters, so no
        // two of these names are equal.
        if (i % 2) {
            name = QStringLiteral("own");
            for (int rest = i; rest > 0; rest /= 26)
                name += QChar(u'a' + rest % 26);
        }
        // Commit dates cycle through today to 19 days back and commit counts through 10 to 16, so
        // the rows differ among themselves while all stay recent.
        rows.push_back(folder(name, committed(now.addDays(-(i % 20)), 10 + i % 7)));
    }
    return rows;
}

// The GUI thread's processor time per project row replaced while the rows are followed, as a
// scan replaces them one by one: the best of a few rounds, in nanoseconds.
qint64 replacedRowNs(int projects)
{
    CachedRows p(clones(projects, cachedNow));
    QObject listener;
    // With a listener present the rows are kept up to date as changes arrive, so the work for a
    // replacement falls inside the timed loop rather than waiting for a later read.
    p.steering.rows().watchRows(&listener, [] {});
    // Reads the rows once before timing, so the first full build is not charged to the replaced
    // rows.
    p.steering.rows().steeringItems();
    constexpr int replaced = 20;
    qint64 best = std::numeric_limits<qint64>::max();
    // The lowest of the rounds is kept, since other load on the machine can only add to a
    // measurement.
    for (int round = 0; round < 6; ++round) {
        std::vector<FolderCache> rows;
        for (int k = 0; k < replaced; ++k) {
            // Steps through the rows seven places at a time. Seven shares no factor with 100 or
            // 2,000, so the twenty picks of a round are twenty different rows; at 100 projects the
            // sixth round comes back to the rows of the first.
            const FolderCache& row = p.store().state().cachedFolders.at(size_t((round * replaced + k) * 7 % projects));
            // One commit more than the cached count makes sure the new row differs from the old
            // one. A row equal to what is held could be passed over and would measure nothing.
            rows.push_back(p.edited(row.id, [&](WibbeltData& data) {
                committed(p.now.addDays(-(round + k) % 20), *data.git.totalCommits + 1)(data);
            }));
        }
        // The clock starts after the edited copies are made, so copying and editing the rows stays
        // out of the figure.
        const qint64 start = threadProcessorNs();
        for (FolderCache& row : rows)
            p.store().cache().replaceRow(std::move(row));
        best = std::min(best, threadProcessorNs() - start);
    }
    return best / replaced;
}

} // namespace

// Each slot builds its own store, so tests share no state and can run in any order. Tests that
// write records await the task, or poll with the QTRY macros where the call returns before the
// work is done.
class SteeringStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoQuickDecisionsChainInTheOrderMade()
    {
        Portfolio p({QStringLiteral("notes")});
        const QUuid id = p.row(QStringLiteral("notes")).id;
        // Both start before either has been written.
        QCoro::Task<> first = p.steering->decisions().decide(id, Verdict::Park, QStringLiteral("ignored"), std::nullopt,
                                                             Source::User);
        // Moves the clock while the first decision is still under way. The review date checked
        // below ends in 12:00:00 and not 12:00:05, which shows that a decision takes its time when
        // it is made, not when it is written.
        p.now = p.now.addSecs(5);
        QCoro::Task<> second = p.steering->decisions().decide(id, Verdict::Stopp, std::nullopt,
                                                              QStringLiteral("done with it"), Source::User);
        p.fixture.await(std::move(first));
        p.fixture.await(std::move(second));

        // The second decision must hold the first as its previous one, although the first was not
        // yet in the record when the second was made. Had both started from the same old record,
        // the park would be lost from the chain.
        const auto decision = p.stored(QStringLiteral("notes"));
        QVERIFY(decision);
        QCOMPARE(decision->verdict, Verdict::Stopp);
        QCOMPARE(decision->reason, QStringLiteral("done with it"));
        QVERIFY(decision->previous);
        QCOMPARE(decision->previous->verdict, Verdict::Park);
        QCOMPARE(decision->previous->reason, QStringLiteral("Decided by you"));
        QCOMPARE(decision->previous->mergeInto, std::nullopt); // a park keeps no merge target
        QCOMPARE(decision->previous->reviewAt, QStringLiteral("2025-05-30T12:00:00Z")); // 90 days on
        QCOMPARE(decision->retiredBefore, false);
        QCOMPARE(p.fixture_status(), QStringLiteral("Stop: notes"));
        // The decision has to agree in three places: the record on disk, the ledger entry under
        // the project's path and the row the views read.
        QCOMPARE(p.fixture.ledger().snapshot().entries.at(p.row(QStringLiteral("notes")).path).decision, decision);
        QCOMPARE(p.row(QStringLiteral("notes")).decision, decision);

        // Undo walks the chain back one step at a time.
        QVERIFY(p.steering->decisions().undoDecision(id));
        QTRY_COMPARE(p.fixture_status(), QStringLiteral("↩︎ notes back to: Park"));
        // The status can be told while the write still holds the project, so the test waits for
        // both before it reads the record.
        QTRY_VERIFY(!p.steering->writes().writing(id));
        QCOMPARE(p.stored(QStringLiteral("notes"))->verdict, Verdict::Park);
        QCOMPARE(p.stored(QStringLiteral("notes"))->previous, std::nullopt);
        QVERIFY(p.steering->decisions().undoDecision(id));
        QTRY_COMPARE(p.fixture_status(), QStringLiteral("↩︎ notes open again"));
        QTRY_VERIFY(!p.steering->writes().writing(id));
        // Undoing the first decision removes it from the record altogether, leaving no empty
        // decision behind.
        QCOMPARE(p.stored(QStringLiteral("notes")), std::nullopt);
        QCOMPARE(StoreFixture::record(p.row(QStringLiteral("notes")).path)->retired, false);
        // With no decision left, or for a project nobody knows, the call reports false at once and
        // there is nothing to await.
        QVERIFY(!p.steering->decisions().undoDecision(id));
        QVERIFY(!p.steering->decisions().undoDecision(QUuid::createUuid()));
    }

    // The undo a user clicks as soon as the decision is told, before the cache has read the
    // record again, waits for that write and then undoes it.
    void anUndoMadeWhileTheDecisionIsWrittenUndoesIt()
    {
        Portfolio p({QStringLiteral("notes")});
        const QUuid id = p.row(QStringLiteral("notes")).id;
        QCoro::Task<> deciding = p.steering->decisions().decide(id, Verdict::Park, std::nullopt, std::nullopt,
                                                                Source::User);
        // These two checks pin down the moment under test: the write is running and the cache
        // knows of no decision yet. An undo that looked at the cache alone would find nothing and
        // refuse.
        QVERIFY(p.steering->writes().writing(id));
        QVERIFY(!p.steering->writes().cachedDecision(id));
        QVERIFY(p.steering->decisions().undoDecision(id));
        p.fixture.await(std::move(deciding));
        QTRY_COMPARE(p.fixture_status(), QStringLiteral("↩︎ notes open again"));
        QTRY_VERIFY(!p.steering->writes().writing(id));
        QCOMPARE(p.stored(QStringLiteral("notes")), std::nullopt);
    }

    void aRetiredProjectKeepsItsFlagThroughTheChain()
    {
        Portfolio p({QStringLiteral("old")});
        const WibbeltStore::DiscoveredProject project = p.store().state().discoveredProjects.front();
        // The flag is written straight to the record, so the project must be read again before the
        // decision; otherwise the cached row would still show it as not retired.
        p.store().scanner()->setRetired(project, true);
        p.fixture.await(p.store().cache().refreshOne(project));
        p.fixture.await(
            p.steering->decisions().decide(project.id, Verdict::Weiter, std::nullopt, std::nullopt, Source::User));
        QCOMPARE(p.stored(QStringLiteral("old"))->retiredBefore, true);
        // Continuing a retired project brings it back, so the flag is cleared in the record. The
        // decision keeps the old value in retiredBefore, and that is what lets the undo below set
        // it again.
        QCOMPARE(StoreFixture::record(project.path)->retired, false);
        p.fixture.await(p.steering->decisions().undoDecisionTask(project.id));
        QCOMPARE(StoreFixture::record(project.path)->retired, true);
    }

    void chooseAcceptsOnlyWhatTheRulesAreSureOf_data()
    {
        // Confidence and source travel as plain integers and are cast back in the test, which
        // spares the enums a registration as Qt metatypes.
        QTest::addColumn<int>("confidence");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("status");
        // An accepted clear proposal takes the rule as its source and the proposal's reasons,
        // joined with a dot, as its reason. With an open one the same verdict counts as the user's
        // own and carries the fixed text.
        QTest::newRow("clear proposal is accepted")
            << 0 << "Quiet for 100 days · Gem 60" << int(Source::Rule) << "Park accepted: p";
        QTest::newRow("open proposal is the user's") << 2 << "Decided by you" << int(Source::User) << "Park: p";
    }
    void chooseAcceptsOnlyWhatTheRulesAreSureOf()
    {
        QFETCH(int, confidence);
        QFETCH(QString, reason);
        QFETCH(int, source);
        QFETCH(QString, status);
        Portfolio p({QStringLiteral("p")});
        SteeringItem item = p.row(QStringLiteral("p"));
        // The proposal is set on a copy of the row, so the outcome depends on the item passed to
        // choose and not on what the engine would propose for an empty repository.
        item.proposal = {Verdict::Park,
                         SteeringEngine::Confidence(confidence),
                         QStringList{"Quiet for 100 days", "Gem 60"},
                         std::nullopt,
                         QStringLiteral("unclear"),
                         false};
        p.fixture.await(p.steering->decisions().choose(item, Verdict::Park, std::nullopt));
        const auto decision = p.stored(QStringLiteral("p"));
        QCOMPARE(decision->reason, reason);
        QCOMPARE(int(decision->source), source);
        QCOMPARE(p.fixture_status(), status);
        QVERIFY(p.steering->bulk().lastBulkIds().empty()); // a batch of one keeps no undo record
    }

    void openRowsAreNeverAccepted()
    {
        Portfolio p({QStringLiteral("a")});
        SteeringItem item = p.row(QStringLiteral("a"));
        item.proposal.confidence = SteeringEngine::Confidence::Offen;
        // A marker text: any status told by the call below would replace it, so finding it
        // unchanged proves that nothing was announced.
        p.store().reportStatus(lcStore(), QStringLiteral("before"));
        p.fixture.await(p.steering->bulk().acceptProposals({item}));
        QCOMPARE(p.fixture_status(), QStringLiteral("before"));
        QCOMPARE(p.stored(QStringLiteral("a")), std::nullopt);
    }

    void aBulkParkOfThreeAndItsUndo()
    {
        Portfolio p({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("keep")});
        const auto three = p.rows({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")});
        // The ticks differ from the batch on purpose: gamma is decided without being ticked, and
        // keep is ticked without being decided. Afterwards only keep is still ticked, so a batch
        // unticks what it decided and leaves the rest alone.
        p.store().set(&StoreState::selectedProjectIds,
                      QSet<QUuid>{three[0].id, three[1].id, p.row(QStringLiteral("keep")).id});
        p.fixture.await(p.steering->bulk().decideTicked(three, Verdict::Park));
        QCOMPARE(p.fixture_status(), QStringLiteral("3 decided: 3 Park"));
        QCOMPARE(p.store().state().selectedProjectIds, QSet<QUuid>{p.row(QStringLiteral("keep")).id});
        // The undo record lists the projects in the order they were given.
        QCOMPARE(p.steering->bulk().lastBulkIds(), (std::vector<QUuid>{three[0].id, three[1].id, three[2].id}));
        QStringList reviews;
        for (const QString& name : {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}) {
            const auto decision = p.stored(name);
            QCOMPARE(decision->verdict, Verdict::Park);
            QCOMPARE(decision->reason, QStringLiteral("Decided together with other open projects"));
            reviews << *decision->reviewAt;
        }
        // Staggered: 90 days on, then 4 and 9 days later.
        QCOMPARE(reviews, (QStringList{"2025-05-30T12:00:00Z", "2025-06-03T12:00:00Z", "2025-06-08T12:00:00Z"}));

        // The undo takes no ids; it works from the batch's own record and clears it, so a second
        // call has nothing to act on.
        p.fixture.await(p.steering->bulk().undoLastBulk());
        QCOMPARE(p.fixture_status(), QStringLiteral("↩︎ 3 decisions undone"));
        QVERIFY(p.steering->bulk().lastBulkIds().empty());
        for (const QString& name : {QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}) {
            QCOMPARE(p.stored(name), std::nullopt);
            QCOMPARE(StoreFixture::record(p.row(name).path)->retired, false);
        }
    }

    void undoingABatchSkipsWhatWasDecidedSince()
    {
        Portfolio p({QStringLiteral("a"), QStringLiteral("b")});
        p.fixture.await(
            p.steering->bulk().decideTicked(p.rows({QStringLiteral("a"), QStringLiteral("b")}), Verdict::Stopp));
        // A minute between the two gives b's later decision a time of its own, distinct from the
        // one the batch gave it.
        p.now = p.now.addSecs(60);
        p.fixture.await(p.steering->decisions().decide(p.row(QStringLiteral("b")).id, Verdict::Weiter, std::nullopt,
                                                       std::nullopt, Source::User));
        p.fixture.await(p.steering->bulk().undoLastBulk());
        // Only a is counted. The later decision on b stands, because undoing it here would take
        // back something the batch did not do.
        QCOMPARE(p.fixture_status(), QStringLiteral("↩︎ 1 decisions undone"));
        QCOMPARE(p.stored(QStringLiteral("a")), std::nullopt);
        QCOMPARE(p.stored(QStringLiteral("b"))->verdict, Verdict::Weiter);
        // Nothing is left to undo: the record is cleared and nothing is written.
        p.store().reportStatus(lcStore(), QStringLiteral("quiet"));
        p.fixture.await(p.steering->bulk().undoLastBulk());
        QCOMPARE(p.fixture_status(), QStringLiteral("quiet"));
    }

    void aBulkMergeNeedsItsTarget()
    {
        Portfolio p({QStringLiteral("a"), QStringLiteral("b")});
        // A target of spaces counts as none. The whole batch is refused before any record is
        // written, so no decision and no undo record remain.
        p.fixture.await(p.steering->bulk().decideTicked(p.rows({QStringLiteral("a"), QStringLiteral("b")}),
                                                        Verdict::Merge, QStringLiteral("   ")));
        QVERIFY(p.fixture_status().startsWith(QStringLiteral("⚠️ ")));
        QCOMPARE(p.stored(QStringLiteral("a")), std::nullopt);
        QVERIFY(p.steering->bulk().lastBulkIds().empty());
        p.fixture.await(p.steering->bulk().decideTicked(p.rows({QStringLiteral("a"), QStringLiteral("b")}),
                                                        Verdict::Merge, QStringLiteral(" core ")));
        // The target is stored without its surrounding spaces. A merge gets no review date, unlike
        // a park.
        QCOMPARE(p.stored(QStringLiteral("a"))->mergeInto, QStringLiteral("core"));
        QCOMPARE(p.stored(QStringLiteral("b"))->reviewAt, std::nullopt);
        QCOMPARE(p.fixture_status(), QStringLiteral("2 decided: 2 Merge"));
    }

    void aFailedWriteIsReportedNotAnnounced()
    {
        Portfolio p({QStringLiteral("ok"), QStringLiteral("broken")});
        // A folder where the record file belongs: it can be neither read nor replaced.
        const QString broken = p.row(QStringLiteral("broken")).path;
        // The record file has to go first, as a directory cannot be made where a file of that name
        // exists.
        QFile::remove(ProjectScanner::recordPath(broken));
        QVERIFY(QDir().mkpath(ProjectScanner::recordPath(broken)));
        p.fixture.await(p.steering->decisions().decide(p.row(QStringLiteral("broken")).id, Verdict::Stopp, std::nullopt,
                                                       std::nullopt, Source::User));
        QVERIFY2(p.fixture_status().startsWith(QStringLiteral("⚠️ broken: decision not saved (")),
                 qPrintable(p.fixture_status()));
        // A decision that could not be saved must not reach the ledger either, or the ledger would
        // claim something the record does not hold.
        QCOMPARE(p.fixture.ledger().snapshot().entries.count(broken), size_t(0));

        p.fixture.await(
            p.steering->bulk().decideTicked(p.rows({QStringLiteral("ok"), QStringLiteral("broken")}), Verdict::Park));
        // One failure does not stop the batch: the saved project is counted, the other is named.
        // Only the saved one enters the undo record, so a later undo touches nothing that was not
        // written.
        QCOMPARE(p.fixture_status(), QStringLiteral("1 decided: 1 Park · ⚠️ broken not saved"));
        QCOMPARE(p.steering->bulk().lastBulkIds(), std::vector<QUuid>{p.row(QStringLiteral("ok")).id});
        // Ticked alone, the project is said not saved, not decided.
        p.fixture.await(p.steering->bulk().decideTicked(p.rows({QStringLiteral("broken")}), Verdict::Park));
        QCOMPARE(p.fixture_status(), QStringLiteral("⚠️ broken not saved"));
    }

    void rowsAreCachedUntilAnInputChanges()
    {
        Portfolio p({QStringLiteral("a")});
        const QStringList steps = p.store().startup().names();
        QCOMPARE(steps.indexOf(QStringLiteral("refreshClaudeActivity")),
                 steps.indexOf(QStringLiteral("refreshCache")) + 1);
        // The first read settles whatever the setup left to build, so the counter taken next is a
        // steady base and the checks can count from it.
        p.steering->rows().steeringItems();
        const qint64 builds = p.steering->rows().steeringBuilds();
        p.steering->rows().steeringItems();
        QCOMPARE(p.steering->rows().steeringBuilds(), builds);
        p.store().changeConfig([](WibbeltConfig& c) { c.maxActiveProjects = 3; });
        p.steering->rows().steeringItems();
        QCOMPARE(p.steering->rows().steeringBuilds(), builds + 1);
        const std::vector<InventoryRepo> inventory{
            {QStringLiteral("a"), QStringLiteral("me/a"), QStringLiteral("https://github.com/me/a")}};
        p.steering->sources().setGitHubInventory(inventory);
        p.steering->rows().steeringItems();
        QCOMPARE(p.steering->rows().steeringBuilds(), builds + 2);
        // An inventory equal to the one held is not taken as a change, so a repeated fetch with
        // the same answer costs no build.
        p.steering->sources().setGitHubInventory(inventory); // the same inventory changes nothing
        p.steering->rows().steeringItems();
        QCOMPARE(p.steering->rows().steeringBuilds(), builds + 2);
        // Rows up to 59 seconds old are returned as they are; the second added below makes them a
        // full minute old.
        p.now = p.now.addSecs(59);
        p.steering->rows().steeringItems();
        QCOMPARE(p.steering->rows().steeringBuilds(), builds + 2);
        p.now = p.now.addSecs(1);
        p.steering->rows().steeringItems();
        // A minute on, the rows are brought to the clock's time without a full build.
        QCOMPARE(p.steering->rows().steeringBuilds(), builds + 2);
    }

    // A minute on, the rows are brought to the clock's time: a row whose day count moved on is
    // redone and told, the other stays as it was, and no row is built anew.
    void rowsAMinuteOldAreBroughtToTheClocksTime()
    {
        // Day counts are whole days elapsed. The first commit is 30 seconds short of 10 days old
        // and counts 9; after 61 seconds it is 31 seconds past and counts 10. The second is three
        // hours short of 20 days, so the same minute leaves it at 19.
        CachedRows p({folder(QStringLiteral("near"), committed(cachedNow.addDays(-10).addSecs(30), 5)),
                      folder(QStringLiteral("far"), committed(cachedNow.addDays(-20).addSecs(3 * 3600), 5))});
        const SteeringRowCache& rows = p.steering.rows();
        const qint64 version = rows.rowsVersion();
        const qint64 builds = rows.steeringBuilds();
        QCOMPARE(rowNamed(p.steering, QStringLiteral("near")).staleDays, std::optional<qint64>(9));
        QCOMPARE(rowNamed(p.steering, QStringLiteral("far")).staleDays, std::optional<qint64>(19));
        p.now = p.now.addSecs(61);
        QCOMPARE(rowNamed(p.steering, QStringLiteral("near")).staleDays, std::optional<qint64>(10));
        QCOMPARE(rowNamed(p.steering, QStringLiteral("far")).staleDays, std::optional<qint64>(19));
        QCOMPARE(rows.steeringBuilds(), builds);
        QCOMPARE(rows.rowsRedoneByTheClock(), 1);
        // The version taken before the clock moved yields just the row whose count changed, so a
        // view can redraw that one alone.
        QCOMPARE(rows.changedSince(version), std::optional(QSet<QUuid>{rowNamed(p.steering, u"near"_qs).id}));
        // Three hours on, the other row's day has come too.
        p.now = p.now.addSecs(3 * 3600);
        QCOMPARE(rowNamed(p.steering, QStringLiteral("far")).staleDays, std::optional<qint64>(20));
        QCOMPARE(rows.steeringBuilds(), builds);
    }

    void rowsChangedTellsOnlyRowsThatDiffer()
    {
        Portfolio p({QStringLiteral("a"), QStringLiteral("b")});
        QSignalSpy rows(&p.steering->rows(), &SteeringRowCache::rowsChanged);
        // Brings the rows up to date first, so a signal counted later comes from a write in this
        // test and not from the setup.
        p.steering->rows().steeringItems();

        // Writes the rows do not read, and an input written with what it holds, tell nothing.
        p.store().reportStatus(lcStore(), QStringLiteral("Scanning"));
        p.store().set(&StoreState::mainSearch, QStringLiteral("a"));
        p.store().changeConfig([](WibbeltConfig& c) { c.scanIntervalHours = 12; });
        p.steering->sources().setGitHubInventory({});
        QCOMPARE(rows.count(), 0);

        // A decision re-reads its project: the rows differ, and that is told once.
        p.fixture.await(p.steering->decisions().decide(p.row(QStringLiteral("a")).id, Verdict::Park, std::nullopt,
                                                       std::nullopt, Source::User));
        // Writing the record, reading it again and updating the ledger are several steps, yet
        // listeners hear of one change.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(p.row(QStringLiteral("a")).decision->verdict, Verdict::Park);

        const std::vector<InventoryRepo> inventory{
            {QStringLiteral("b"), QStringLiteral("me/b"), QStringLiteral("https://github.com/me/b")}};
        p.steering->sources().setGitHubInventory(inventory);
        QCOMPARE(rows.count(), 2);
        p.steering->sources().setGitHubInventory(inventory);
        QCOMPARE(rows.count(), 2);
    }

    // A project's row is found by its id after any change of the rows: one redone in place, a
    // name changed, a project added before the others (every row moves one place down).
    void aProjectsRowIsFoundAfterTheRowsChanged_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a decision") << QStringLiteral("decide");
        QTest::newRow("a name changed") << QStringLiteral("rename");
        QTest::newRow("a project added first") << QStringLiteral("add");
    }
    void aProjectsRowIsFoundAfterTheRowsChanged()
    {
        QFETCH(QString, change);
        CachedRows p({folder(QStringLiteral("b"), committed(cachedNow, 3)),
                      folder(QStringLiteral("c"), committed(cachedNow, 3)),
                      folder(QStringLiteral("d"), committed(cachedNow, 3))});
        // Takes the middle project, so a wrong position would find a neighbour. The id is copied
        // because the rows it comes from are about to be replaced.
        const QUuid c = p.store().state().cachedFolders.at(1).id;
        // Looking the project up before the change makes sure a position for it has been worked
        // out, which the change must then correct.
        QCOMPARE(p.steering.rows().steeringItem(c)->name, QStringLiteral("c"));
        if (change == QStringLiteral("decide")) {
            p.store().cache().replaceRow(
                p.edited(c, [](WibbeltData& data) { data.decision = decision(Verdict::Park); }));
        } else if (change == QStringLiteral("rename")) {
            FolderCache renamed = p.edited(c, [](WibbeltData&) {});
            renamed.displayName = QStringLiteral("c-renamed");
            p.store().cache().replaceRow(std::move(renamed));
        } else {
            // A row whose id is not in the cache is added rather than swapped in. It lands first,
            // so c moves from index 1 to 2.
            p.store().cache().replaceRow(folder(QStringLiteral("a"), committed(cachedNow, 3)));
        }
        // Looked up before anything else reads the rows: the lookup brings them up to date itself.
        for (const FolderCache& row : p.store().state().cachedFolders) {
            const SteeringItem* found = p.steering.rows().steeringItem(row.id);
            QVERIFY2(found, qPrintable(row.displayName));
            QCOMPARE(found->id, row.id);
            QCOMPARE(found->name, row.displayName);
            QCOMPARE(found->decision.has_value(), row.data->decision.has_value());
        }
        QCOMPARE(p.steering.rows().steeringItems().size(), p.store().state().cachedFolders.size());
        // An unknown id and the null id both give a null pointer, so callers must check the
        // result.
        QVERIFY(!p.steering.rows().steeringItem(QUuid::createUuid()));
        QVERIFY(!p.steering.rows().steeringItem(QUuid()));
    }

    // A reader that brings the rows up to date before the store tells of its change leaves that
    // change still to be told: the listeners hear of it once, with the row it changed.
    void aChangeReadBeforeTheStoreTellsOfItIsStillTold()
    {
        CachedRows p({folder(QStringLiteral("a"), committed(cachedNow, 3)),
                      folder(QStringLiteral("b"), committed(cachedNow, 3))});
        const QUuid b = p.store().state().cachedFolders.at(1).id;
        QSignalSpy told(&p.steering.rows(), &SteeringRowCache::rowsChanged);
        const qint64 shown = p.steering.rows().rowsVersion();
        {
            // Holds back the store's notices until the scope ends. That opens the gap in which the
            // row is already changed but no listener has been told.
            const WibbeltStore::Batch batch(p.store());
            p.store().cache().replaceRow(
                p.edited(b, [](WibbeltData& data) { data.decision = decision(Verdict::Park); }));
            QCOMPARE(p.steering.rows().steeringItem(b)->decision->verdict, Verdict::Park);
            QCOMPARE(told.count(), 0);
        }
        // The read inside the batch had already brought the rows up to date, so a notice based
        // only on what is left to rebuild would find nothing to tell.
        QCOMPARE(told.count(), 1);
        QCOMPARE(p.steering.rows().changedSince(shown), QSet<QUuid>{b});
        p.store().changeConfig([](WibbeltConfig& c) { c.scanIntervalHours = 12; }); // the rows stay
        QCOMPARE(told.count(), 1);
    }

    // A listener some changes behind learns every row they changed; a change of every row, or
    // more changes than are kept, leave it to read all of them.
    void changedSinceGathersTheChangesSinceAVersion()
    {
        CachedRows p({folder(QStringLiteral("a"), committed(cachedNow, 3)),
                      folder(QStringLiteral("b"), committed(cachedNow, 3)),
                      folder(QStringLiteral("c"), committed(cachedNow, 3))});
        QObject listener;
        // Keeps the rows followed, so each replacement below is worked in as it happens and gets a
        // version of its own.
        p.steering.rows().watchRows(&listener, [] {});
        const auto& rows = p.store().state().cachedFolders;
        const QUuid a = rows.at(0).id, b = rows.at(1).id, c = rows.at(2).id;
        const auto park = [&p](const QUuid& id, Verdict verdict) {
            p.store().cache().replaceRow(
                p.edited(id, [verdict](WibbeltData& data) { data.decision = decision(verdict); }));
        };
        const qint64 first = p.steering.rows().rowsVersion();
        park(a, Verdict::Park);
        const qint64 second = p.steering.rows().rowsVersion();
        park(b, Verdict::Stopp);
        park(a, Verdict::Weiter);
        // Project a changed twice since this version and appears once, as the changes are gathered
        // into a set.
        QCOMPARE(p.steering.rows().changedSince(first), (QSet<QUuid>{a, b}));
        QCOMPARE(p.steering.rows().changedSince(second), (QSet<QUuid>{a, b}));
        // Asking from the current version gives an empty set, meaning nothing changed. That is
        // distinct from no value, which means the changes are not known one by one.
        QCOMPARE(p.steering.rows().changedSince(p.steering.rows().rowsVersion()), QSet<QUuid>());

        const qint64 beforeMany = p.steering.rows().rowsVersion();
        // The verdict alternates so that each replacement is a real change. Only c is affected,
        // yet the answer is no value, because the limit is on the changes kept and not on the rows
        // they touch.
        for (int n = 0; n < 100; ++n)
            park(c, n % 2 ? Verdict::Park : Verdict::Stopp);
        QCOMPARE(p.steering.rows().changedSince(beforeMany), std::nullopt);

        const qint64 beforeAll = p.steering.rows().rowsVersion();
        park(b, Verdict::Park);
        std::vector<FolderCache> all = rows;
        // The loop left c parked, so removing its decision makes the new set of rows differ from
        // the old one.
        all[2].data->decision.reset();
        p.store().setCachedFolders(std::move(all));
        QCOMPARE(p.steering.rows().changedSince(beforeAll), std::nullopt);
    }

    // The GUI thread's work for a replaced project row is that row's: it stays flat from 100 to
    // 2,000 projects, where redoing the family's choice of target and the passes over every row
    // grew twentyfold.
    void aReplacedRowCostsTheSameInAPortfolioOfAnySize()
    {
        const qint64 small = replacedRowNs(100);
        const qint64 large = replacedRowNs(2000);
        // Work that grew with the portfolio would cost about twenty times as much at 2,000
        // projects as at 100. A bound of three keeps well clear of that and still leaves room for
        // noise in the timing.
        QVERIFY2(large < 3 * small,
                 qPrintable(QStringLiteral("%1 µs per row at 100 projects, %2 µs at 2,000")
                                .arg(double(small) / 1000)
                                .arg(double(large) / 1000)));
    }

    void theLastBatchTellsWhenItComesAndGoes()
    {
        Portfolio p({QStringLiteral("a"), QStringLiteral("b")});
        QSignalSpy bulk(&p.steering->bulk(), &BulkDecisions::lastBulkChanged);
        p.fixture.await(
            p.steering->bulk().decideTicked(p.rows({QStringLiteral("a"), QStringLiteral("b")}), Verdict::Park));
        // One signal for the whole batch, not one for each project decided.
        QCOMPARE(bulk.count(), 1);
        QCOMPARE(p.steering->bulk().lastBulkIds().size(), size_t(2));
        p.steering->bulk().hideLastBulk();
        QCOMPARE(bulk.count(), 2);
        p.steering->bulk().hideLastBulk(); // nothing left to hide
        QCOMPARE(bulk.count(), 2);
    }

    void agentActivityKeepsOnlyTheNewestRead()
    {
        Portfolio p({QStringLiteral("worked")});
        const QString path = p.row(QStringLiteral("worked")).path;
        // The first read walks a large folder; the second, started later, an empty root.
        const QString busy = homeDir() + QStringLiteral("/agent-busy/") + ClaudeActivity::encodedDirName(path);
        for (int i = 0; i < 3000; ++i)
            writeFile(busy + QStringLiteral("/s%1.jsonl").arg(i), "{}\n");
        p.steering->sources().setActivityRoot(homeDir() + QStringLiteral("/agent-busy"));
        // The root is read when the refresh starts, so changing it afterwards does not redirect
        // this read and the two tasks walk different folders.
        QCoro::Task<> first = p.steering->sources().refreshClaudeActivity();
        p.steering->sources().setActivityRoot(homeDir() + QStringLiteral("/agent-none"));
        QCoro::Task<> second = p.steering->sources().refreshClaudeActivity();
        // Awaited newest first, so the older read can finish last and would overwrite the newer
        // result if its age were not checked.
        p.fixture.await(std::move(second));
        p.fixture.await(std::move(first));
        // A read that found nothing still counts as loaded, which keeps "no activity" apart from
        // "not read yet".
        QVERIFY(p.steering->sources().inputs().claudeActivityLoaded);
        QVERIFY(p.steering->activity().claudeActivity().isEmpty()); // the older read's result never lands

        const QString root = homeDir() + QStringLiteral("/agent-projects");
        writeFile(root + u'/' + ClaudeActivity::encodedDirName(path) + QStringLiteral("/s1.jsonl"), "{}\n");
        writeFile(root + u'/' + ClaudeActivity::encodedDirName(path) + QStringLiteral("/notes.txt"), "x");
        p.steering->sources().setActivityRoot(root);
        p.fixture.await(p.steering->sources().refreshClaudeActivity());
        QVERIFY(p.steering->activity().claudeActivity().contains(path));
        // Characters other than plain letters and digits become one dash each. The slash, the ü
        // and the dot in a row give three dashes, so the ü counts as one character and not as its
        // two UTF-8 bytes.
        QCOMPARE(ClaudeActivity::encodedDirName(QStringLiteral("/a b/ü.x")), QStringLiteral("-a-b---x"));
        const auto locals = p.steering->activity().activityLocals();
        QCOMPARE(locals.size(), size_t(1));
        QCOMPARE(locals.front().lastClaude, p.steering->activity().claudeActivity().value(path));
        // The project has no decision, so the text shows what the engine proposes and marks it as
        // a proposal.
        QVERIFY(locals.front().verdict->startsWith(QStringLiteral("Proposal: ")));
    }
};

// Registers the class with the test runner. The moc output is included after it because a class
// with Q_OBJECT defined in a .cpp file needs its meta-object code compiled in that same file.
TAVRIN_TEST(SteeringStoreTest)
#include "SteeringStoreTest.moc"
