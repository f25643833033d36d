/*
 * Checks that a SteeringRowSet brought up to date in place ends with the rows a set built from
 * scratch would have. A test builds the set from folders, inputs and a moment, copies its items,
 * then edits folders, moves the clock or does both, and calls update with the whole folder list,
 * the ids touched and, where time moves, the later moment. The answer is the list of changed
 * positions, or nothing when the set cannot be redone. Small hand-made portfolios pin single
 * cases, while seeded random runs compare items, positions, counts and tallies after every step.
 */
#include "Tavrin/Steering/SteeringRowSet.h"
#include "Tavrin/SteeringDigests/DecisionCard.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QRandomGenerator>
#include <QtTest>

#include <array>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;

namespace {

// The base that the fixtures count their dates from. A date set a whole number of days back lies
// exactly on a day boundary at this moment, so a few seconds either way change its age in days.
const QDateTime rowSetNow = at("2025-03-01T00:00:00Z");

// Returns an edit rather than making one, so it can be handed to folder or called directly on a
// record. Both numbers are captured by value and outlive this call.
std::function<void(WibbeltData&)> committedAgo(qint64 staleDays, qint64 commits)
{
    return [=](WibbeltData& d) {
        d.git.lastCommitDate = PortfolioDecision::iso(rowSetNow.addDays(-staleDays));
        d.git.totalCommits = commits;
    };
}

// "copy" would merge into "keep"; "hot1" and "hot2" are clear continues; "old" is neither;
// "widget" and "widget-2" are one family, whose target is the one worked on last.
struct RowSetPortfolio {
    // Declared before inputs and filled before the constructor body runs, so the constructor can
    // already read the ids from here. The constructor also relies on "copy" standing second.
    std::vector<FolderCache> folders{folder(QStringLiteral("keep"), committedAgo(100, 30)),
                                     folder(QStringLiteral("copy"), committedAgo(100, 30)),
                                     folder(QStringLiteral("hot1"), committedAgo(1, 30)),
                                     folder(QStringLiteral("hot2"), committedAgo(2, 30)),
                                     folder(QStringLiteral("old"), committedAgo(300, 5)),
                                     folder(QStringLiteral("widget"), committedAgo(150, 10)),
                                     folder(QStringLiteral("widget-2"), committedAgo(200, 10))};
    SteeringInputs inputs;

    // The limit is the room for active projects: with 1, "hot1" gets the place and "hot2" is
    // capped.
    explicit RowSetPortfolio(qint64 limit)
    {
        const QUuid cluster = QUuid::createUuid();
        // The cluster refers to "copy" by id, but its target is given by name. A rename can
        // therefore change what a merge points at even though no id changes.
        inputs.resonanceClusters.push_back({cluster, {folders[1].id}, ResonanceGroup::Kind::Duplikat});
        inputs.resonanceMergeTargets.insert(cluster, QStringLiteral("keep"));
        inputs.maxActiveProjects = limit;
    }
    // Hands out a reference into the vector, so an edit through it is seen by the next update. The
    // search uses the current name: once "old" has become "old-renamed", asking for "old" ends the
    // run.
    FolderCache& named(const QString& name)
    {
        const auto found = std::find_if(folders.begin(), folders.end(),
                                        [&](const FolderCache& row) { return row.displayName == name; });
        // A mistyped name in a data row stops the whole test program here instead of dereferencing
        // the end iterator.
        if (found == folders.end())
            qFatal("the portfolio has no row named %s", qPrintable(name));
        return *found;
    }
};

enum class Edit { Park, Continue, Rename, NewCommit };

// Writes straight into the record, so the row must have one. The id is left alone in every case,
// which lets update find the row afterwards.
void apply(Edit edit, FolderCache& row)
{
    switch (edit) {
    case Edit::Park:
        row.data->decision = decision(Verdict::Park);
        break;
    case Edit::Continue:
        row.data->decision = decision(Verdict::Weiter);
        break;
    case Edit::Rename:
        row.displayName += QStringLiteral("-renamed");
        break;
    case Edit::NewCommit:
        // Needs a commit count already present, as it is dereferenced. For "widget-2" this turns
        // 200 days and 10 commits into 0 days and 11, which puts it ahead of "widget" at 150 days.
        committedAgo(0, *row.data->git.totalCommits + 1)(*row.data);
        break;
    }
}

// Rows for runs of edits: two name families, a resonance cluster merging into a row that edits
// may stop, favourites, and more clear continues than any small limit.
std::vector<FolderCache> mixedPortfolio()
{
    // The index picks the kind of name: 0 gives "widget-0", 1 gives "toolbox-v1", 2 gives
    // "plaincx". That makes twelve of each kind among 36 rows.
    std::vector<FolderCache> folders;
    for (int i = 0; i < 36; ++i) {
        const QString name = i % 3 == 0 ? QStringLiteral("widget-%1").arg(i)
            : i % 3 == 1                ? QStringLiteral("toolbox-v%1").arg(i)
                                        : QStringLiteral("plain%1x").arg(QChar(u'a' + i));
        // Every fourth row is recent and the others spread far back: row 8 was worked on 8 days
        // ago with 13 commits, row 9 was worked on 180 days ago with 14.
        folders.push_back(folder(name, committedAgo(i % 4 == 0 ? i : 20 * i, 5 + i)));
        if (i % 7 == 0)
            folders.back().data->favorite = 5;
    }
    return folders;
}

// One edit of a row's record, as a scan or a decision leaves it; the name stays.
void editAtRandom(FolderCache& row, QRandomGenerator& random)
{
    // Each branch reads or writes the record without checking for it, so rows handed in must have
    // one, and a commit count too.
    WibbeltData& data = *row.data;
    // The bound is exclusive: 0 to 5 are drawn, and 5 lands in the default branch.
    switch (random.bounded(6)) {
    case 0:
        data.decision = decision(std::array{Verdict::Weiter, Verdict::Park, Verdict::Stopp}[random.bounded(3)]);
        break;
    case 1:
        data.decision.reset();
        break;
    case 2:
        // Days count back from rowSetNow, even in runs whose clock has moved on. Zero days thus
        // means the start of the run, not the current step.
        committedAgo(random.bounded(400), random.bounded(1, 80))(data);
        break;
    case 3:
        data.favorite = data.favorite ? std::nullopt : std::optional<qint64>(5);
        break;
    case 4:
        // Changes the count without the date, so a row can differ while its age stays the same.
        data.git.totalCommits = random.bounded(1, 80);
        break;
    default:
        committedAgo(0, *data.git.totalCommits + 1)(data);
        break;
    }
}

// Rows that read the clock in every way a row does, each near a moment after `rowSetNow`: a
// commit's day (after 30 s), a session's day (40 s), a scan with local work turning a week old
// (50 s), a family whose target moves with its members' days (1 h, 2 h), a park whose review
// falls due (3 h), a push's day (8 h), and a row without a record.
struct ClockPortfolio {
    std::vector<FolderCache> folders;
    SteeringInputs inputs;

    ClockPortfolio()
    {
        // Places a commit some days back and then a little forward, so that its age in full days
        // grows by one after that many seconds. With 10 days and 30 s the commit is 9 days,
        // 23:59:30 old at rowSetNow and exactly 10 days old 30 s later.
        const auto commit = [](qint64 days, qint64 ahead, qint64 commits) {
            return [=](WibbeltData& d) {
                d.git.lastCommitDate = PortfolioDecision::iso(rowSetNow.addDays(-days).addSecs(ahead));
                d.git.totalCommits = commits;
            };
        };
        folders.push_back(folder(QStringLiteral("fresh"), commit(10, 30, 20)));
        // The commit's own day turns five hours on, well after the session's 40 s, so the session
        // is what first makes this row due. The other rows with two or more dates are spaced in
        // the same way.
        folders.push_back(folder(QStringLiteral("talked"), commit(100, 5 * 3600, 20)));
        // Activity is keyed by path and taken from the last folder, so this line has to follow
        // directly after "talked" is added.
        inputs.claudeActivity.insert(folders.back().path, rowSetNow.addDays(-14).addSecs(40));
        inputs.claudeActivityLoaded = true;
        folders.push_back(folder(QStringLiteral("scanned"), [&](WibbeltData& d) {
            commit(3, 10 * 3600, 20)(d);
            d.git.uncommittedFilesCount = 2;
            d.git.unpushedCommits = 1;
            d.git.stashCount = 0;
            d.git.localSecretFiles = 0;
            d.scan = ScanStatus{};
            // Seven days less 50 s old at rowSetNow, so the scan becomes a week old 50 s later.
            d.scan->git = ScanStamp{PortfolioDecision::iso(rowSetNow.addDays(-7).addSecs(50)), {}, {}};
        }));
        // Both members read 29 full days at rowSetNow. After one hour "widget-2" reads 30 while
        // "widget" still reads 29, and after two hours both read 30: they tie, part and tie again.
        folders.push_back(folder(QStringLiteral("widget"), commit(30, 2 * 3600, 10)));
        folders.push_back(folder(QStringLiteral("widget-2"), commit(30, 3600, 40)));
        folders.push_back(folder(QStringLiteral("parked"), [&](WibbeltData& d) {
            commit(200, 15 * 3600, 20)(d);
            d.decision = decision(Verdict::Park, PortfolioDecision::Source::User,
                                  PortfolioDecision::iso(rowSetNow.addSecs(3 * 3600)));
            // The remaining dates of this row turn after 12, 15 and 20 hours, so the review after
            // three hours comes first.
            d.decision->decidedAt = PortfolioDecision::iso(rowSetNow.addDays(-90).addSecs(20 * 3600));
            d.scan = ScanStatus{};
            d.scan->git = ScanStamp{PortfolioDecision::iso(rowSetNow.addDays(-1).addSecs(12 * 3600)), {}, {}};
        }));
        folders.push_back(folder(QStringLiteral("pushed"), [&](WibbeltData& d) {
            commit(50, 9 * 3600, 20)(d);
            d.git.githubUrl = QStringLiteral("https://github.com/me/pushed");
        }));
        // The slug matches the remote set above and its owner matches the user name set below. The
        // push date then counts for the project, and at under 20 days it is newer than the commit
        // at under 50.
        InventoryRepo repo{QStringLiteral("pushed"), QStringLiteral("me/pushed"),
                           QStringLiteral("https://github.com/me/pushed")};
        repo.pushedAt = rowSetNow.addDays(-20).addSecs(8 * 3600);
        inputs.githubInventory.push_back(repo);
        inputs.githubUsername = QStringLiteral("me");
        // Gets no record and so has no date that could turn. It is the eighth row, which is why
        // the clock redoes seven at the most.
        folders.push_back(folder(QStringLiteral("bare")));
        inputs.maxActiveProjects = 1;
    }
};

// The figures kept through the updates answer as a pass over a full build's rows does.
void expectTalliesOf(const SteeringRowSet& rows, const std::vector<SteeringItem>& fresh, const QDateTime& now)
{
    // The kept figures are tied to a list of items and a moment, so that is checked before they
    // are used. Below, a call given them is compared with one that has to go through the fresh
    // rows.
    const SteeringTallies& kept = rows.tallies();
    QVERIFY(kept.holdFor(rows.items(), now));
    QCOMPARE(DecisionCard::make(rows.items(), now, &kept), DecisionCard::make(fresh, now));
    QCOMPARE(names(SteeringSlices::dailyQueue(rows.items(), 10, now, &kept)),
             names(SteeringSlices::dailyQueue(fresh, 10, now)));
    QCOMPARE(SteeringSlices::activeCount(rows.items(), now, &kept),
             qsizetype(SteeringSlices::active(fresh, now).size()));
}

// Expects the items copied before the update, and the folders and moment the update was given.
// Rows must not have been added or removed in between, because old and new are compared by index.
void expectSameAsAFullBuild(const SteeringRowSet& rows, const std::vector<SteeringItem>& before,
                            const std::vector<size_t>& positions, const std::vector<FolderCache>& folders,
                            const SteeringInputs& inputs, const QDateTime& now)
{
    const SteeringRowSet fresh(folders, inputs, now);
    // A failed check returns from this helper, not from the test that called it. Callers looping
    // over steps therefore have to ask currentTestFailed themselves.
    QCOMPARE(rows.items(), fresh.items());
    // Collected in ascending order without repeats, so the update must name its positions in the
    // same way. A row redone with an equal result must not be named.
    std::vector<size_t> differing;
    for (size_t at = 0; at < before.size(); ++at)
        if (before[at] != fresh.items()[at])
            differing.push_back(at);
    QCOMPARE(positions, differing);
    // The count comes back as an optional, so the comparison also fails if the kept counts have no
    // answer for this moment.
    for (MainList list : {MainList::Weiter, MainList::Park, MainList::Stopp, MainList::Unentschieden})
        QCOMPARE(rows.counts().count(list, now), std::optional(VerdictRows::verdictCount(fresh.items(), list, now)));
    expectTalliesOf(rows, fresh.items(), now);
}

// A park whose review falls due some time after `now`, with a scan of the last week.
void parkDueAhead(FolderCache& row, const QDateTime& now, QRandomGenerator& random)
{
    // The review falls due at most about 2.3 days ahead, and a step of the clock can reach almost
    // three days, so one step may jump right over it.
    row.data->decision = decision(Verdict::Park, PortfolioDecision::Source::User,
                                  PortfolioDecision::iso(now.addSecs(random.bounded(1, 200000))));
    row.data->scan = ScanStatus{};
    // The scan lies between a second and about 8.1 days back, so it can be on either side of a
    // week.
    row.data->scan->git = ScanStamp{PortfolioDecision::iso(now.addSecs(-random.bounded(1, 700000))), {}, {}};
}

} // namespace

// Lets Edit be a column of a test table. The macro has to stand at global scope, hence its place
// after the namespace closes.
Q_DECLARE_METATYPE(Edit)

class SteeringRowSetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Redoing the replaced row gives the rows a full build gives, and names exactly the rows
    // that differ: the row itself and any the passes over the whole list changed with it.
    void aReplacedRowIsRedoneAsAFullBuildWouldDoIt_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("redone");
        QTest::addColumn<QStringList>("changed");

        QTest::newRow("a plain row parked") << "old" << Edit::Park << qint64(7) << true << QStringList{"old"};
        // "hot1" holds the single place before and after, so parking the capped row changes
        // nothing else.
        QTest::newRow("the capped clear continue parked")
            << "hot2" << Edit::Park << qint64(1) << true << QStringList{"hot2"};
        // "copy" is listed although its own record is untouched, because its merge depends on the
        // row of "keep".
        QTest::newRow("the merge target continued keeps the merge")
            << "keep" << Edit::Continue << qint64(7) << true << QStringList{"keep", "copy"};
        // Parking "hot1" frees the single place and "hot2" moves into it, so both rows differ.
        QTest::newRow("a clear continue parked makes room for the next")
            << "hot1" << Edit::Park << qint64(1) << true << QStringList{"hot1", "hot2"};
        // With a limit of 0 "hot2" is capped both before and after, unlike in the case above.
        QTest::newRow("no room before nor after") << "hot1" << Edit::Park << qint64(0) << true << QStringList{"hot1"};
        QTest::newRow("a continue decided takes the room left")
            << "hot1" << Edit::Continue << qint64(1) << true << QStringList{"hot1"};
        // Both places were held by "hot1" and "hot2". The decided "old" now uses one of them,
        // which leaves "hot2" without room.
        QTest::newRow("a continue decided takes room that was free")
            << "old" << Edit::Continue << qint64(2) << true << QStringList{"hot2", "old"};
        // A changed name cannot be handled row by row, so update answers nothing. The empty list
        // is not read, as the test returns first.
        QTest::newRow("a rename reaches the name tables")
            << "old" << Edit::Rename << qint64(7) << false << QStringList{};
        QTest::newRow("a new commit outside any family")
            << "hot1" << Edit::NewCommit << qint64(7) << true << QStringList{"hot1"};
        QTest::newRow("a new commit moves the family's target")
            << "widget-2" << Edit::NewCommit << qint64(7) << true << QStringList{"widget", "widget-2"};
    }
    void aReplacedRowIsRedoneAsAFullBuildWouldDoIt()
    {
        QFETCH(QString, row);
        QFETCH(Edit, edit);
        QFETCH(qint64, limit);
        QFETCH(bool, redone);
        QFETCH(QStringList, changed);

        RowSetPortfolio p(limit);
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        // Must be a copy taken here, since update changes the rows in place.
        const std::vector<SteeringItem> before = rows.items();
        const QUuid id = p.named(row).id; // before the edit, which may rename the row
        apply(edit, p.named(row));
        const SteeringRowSet fresh(p.folders, p.inputs, rowSetNow);
        // Guards the table itself: an edit without effect on the rows would let the later
        // comparisons pass without proving anything.
        QVERIFY(before != fresh.items());

        // Without a moment the rows stay at the one they were built for.
        const auto positions = rows.update(p.folders, {id});
        QCOMPARE(positions.has_value(), redone);
        if (!redone)
            return;
        QCOMPARE(rows.items(), fresh.items());
        for (MainList list : {MainList::Weiter, MainList::Park, MainList::Stopp, MainList::Unentschieden})
            QCOMPARE(rows.counts().count(list, rowSetNow),
                     std::optional(VerdictRows::verdictCount(fresh.items(), list, rowSetNow)));
        expectTalliesOf(rows, fresh.items(), rowSetNow);
        if (QTest::currentTestFailed())
            return;
        // Positions are turned into names, so the expected lists follow portfolio order: "hot2"
        // before "old".
        QStringList differing;
        for (size_t at : *positions)
            differing << rows.items()[at].name;
        QCOMPARE(differing, changed);
    }

    // Runs of updates of a few rows each, with steps of the clock from a minute to three days
    // between them where asked: after every one the rows are those a full build at that moment
    // gives, and the positions named are exactly those of the rows that differ from before.
    void runsOfEditsMatchAFullBuild_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<bool>("clockSteps");
        QTest::newRow("no room") << qint64(0) << 11u << false;
        QTest::newRow("a small limit") << qint64(3) << 12u << false;
        QTest::newRow("the default limit") << qint64(7) << 13u << false;
        QTest::newRow("the default limit, other edits") << qint64(7) << 14u << false;
        // 100 is more than the 36 rows, so the limit never caps one.
        QTest::newRow("room for every row") << qint64(100) << 15u << false;
        QTest::newRow("no room, the clock moving on") << qint64(0) << 21u << true;
        QTest::newRow("a small limit, the clock moving on") << qint64(3) << 22u << true;
        QTest::newRow("the default limit, the clock moving on") << qint64(7) << 23u << true;
        QTest::newRow("room for every row, the clock moving on") << qint64(100) << 24u << true;
    }
    void runsOfEditsMatchAFullBuild()
    {
        QFETCH(qint64, limit);
        QFETCH(quint32, seed);
        QFETCH(bool, clockSteps);
        // A fixed seed repeats the same edits in every run, so a step number in a failure message
        // can be reached again.
        QRandomGenerator random(seed);
        std::vector<FolderCache> folders = mixedPortfolio();
        SteeringInputs inputs;
        inputs.maxActiveProjects = limit;
        const QUuid cluster = QUuid::createUuid();
        // Three of the "plain" rows are to merge into "toolbox-v4". Edits can decide that target
        // any way, so the merge may be withdrawn and come back during a run.
        inputs.resonanceClusters.push_back(
            {cluster, {folders[2].id, folders[5].id, folders[8].id}, ResonanceGroup::Kind::Duplikat});
        inputs.resonanceMergeTargets.insert(cluster, folders[4].displayName);
        inputs.claudeActivityLoaded = clockSteps;
        // Sessions lie 40000 s apart per index: row 3 was active 1 day, 9 h and 20 min ago, row 33
        // about 15 days ago. The index is made signed before it is negated, as an unsigned one
        // would wrap.
        if (clockSteps)
            for (size_t i = 0; i < folders.size(); i += 3)
                inputs.claudeActivity.insert(folders[i].path, rowSetNow.addSecs(-qint64(i) * 40000));
        QDateTime now = rowSetNow;
        SteeringRowSet rows(folders, inputs, now);
        for (int step = 0; step < 150; ++step) {
            QSet<QUuid> ids;
            // One to three edits. The same row may be drawn twice, in which case the set holds its
            // id once.
            const int edited = random.bounded(1, 4);
            for (int k = 0; k < edited; ++k) {
                FolderCache& row = folders[random.bounded(int(folders.size()))];
                // The clockSteps test comes first, so runs with a still clock draw no number here.
                if (clockSteps && random.bounded(3) == 0)
                    parkDueAhead(row, now, random);
                else
                    editAtRandom(row, random);
                ids.insert(row.id);
            }
            const std::vector<SteeringItem> before = rows.items();
            // The clock moves after the edits and only forward, since a moment before the rows'
            // own is refused.
            if (clockSteps)
                now = now.addMSecs(random.bounded(60000, 3 * 86400000));
            const auto positions = clockSteps ? rows.update(folders, ids, now) : rows.update(folders, ids);
            QVERIFY2(positions, qPrintable(QStringLiteral("step %1").arg(step)));
            expectSameAsAFullBuild(rows, before, *positions, folders, inputs, now);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("step %1").arg(step)));
        }
        // Shows that the moving runs really had rows redone by time alone, and that the still ones
        // had none.
        QCOMPARE(rows.redoneByTheClock() > 0, clockSteps);
    }

    // Brought to a later moment, the rows are those a full build at that moment gives, and only
    // the rows that read the clock near a moment passed since are redone.
    void rowsBroughtToALaterMomentMatchAFullBuild_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("redone");
        QTest::newRow("before any row's moment") << qint64(20) << qint64(0);
        // The moments at 30, 40 and 50 s have passed, which gives three rows. The later cases add
        // 1 h, then 2 h and 3 h, then 8 h.
        QTest::newRow("a minute on: the commit's, session's and scan's moments") << qint64(61) << qint64(3);
        QTest::newRow("one member of the family") << qint64(90 * 60) << qint64(4);
        QTest::newRow("the family's other member and the review") << qint64(4 * 3600) << qint64(6);
        QTest::newRow("the push's day") << qint64(9 * 3600) << qint64(7);
        QTest::newRow("a day on: every row with a record") << qint64(86400 + 60) << qint64(7);
        // Many moments of the same row have passed by now, yet it is counted once.
        QTest::newRow("a year on") << qint64(366 * 86400) << qint64(7);
    }
    void rowsBroughtToALaterMomentMatchAFullBuild()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, redone);
        const ClockPortfolio p;
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        const std::vector<SteeringItem> before = rows.items();
        const QDateTime later = rowSetNow.addSecs(seconds);
        // No ids are given, so whatever changes here comes from the clock.
        const auto positions = rows.update(p.folders, {}, later);
        QVERIFY(positions);
        expectSameAsAFullBuild(rows, before, *positions, p.folders, p.inputs, later);
        QCOMPARE(rows.redoneByTheClock(), redone);
        QCOMPARE(rows.builtAt(), later);
    }

    // The moments the rows pass are real: a day on, the rows differ from those of the build.
    void aDayOnTheRowsReadDifferently()
    {
        const ClockPortfolio p;
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        const std::vector<SteeringItem> before = rows.items();
        const auto positions = rows.update(p.folders, {}, rowSetNow.addDays(1));
        QVERIFY(positions);
        // These are rows that came out different, not just rows that were redone: all seven with a
        // record really change within the day.
        QCOMPARE(positions->size(), size_t(7));
        QVERIFY(rows.items() != before);
    }

    void aMomentBeforeTheBuildCannotBeReached()
    {
        const ClockPortfolio p;
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        QCOMPARE(rows.update(p.folders, {}, rowSetNow.addSecs(-1)), std::nullopt);
    }

    void rowsThatAreNotThereCannotBeRedone()
    {
        RowSetPortfolio p(7);
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        // An id that belongs to no folder gives no answer at all, not an empty list of changes.
        QCOMPARE(rows.update(p.folders, {QUuid::createUuid()}), std::nullopt);
        p.folders.pop_back();
        // This set is built from seven folders and then handed the six left in p, so rows and
        // folders no longer line up.
        SteeringRowSet shorter(RowSetPortfolio(7).folders, p.inputs, rowSetNow);
        QCOMPARE(shorter.update(p.folders, {p.folders.front().id}), std::nullopt);
    }

    // An empty list of positions means that nothing differs, which is not the same as no answer.
    // "hot2" is capped at this limit, so redoing it must also bring the cap back unchanged.
    void anUnchangedRowChangesNothing()
    {
        RowSetPortfolio p(1);
        SteeringRowSet rows(p.folders, p.inputs, rowSetNow);
        const std::vector<SteeringItem> before = rows.items();
        QCOMPARE(rows.update(p.folders, {p.named(QStringLiteral("hot2")).id}), std::vector<size_t>());
        QCOMPARE(rows.items(), before);
    }
};

// The include below brings in the code moc generates, needed here because the Q_OBJECT class is
// defined in a source file and not in a header.
TAVRIN_TEST(SteeringRowSetTest)
#include "SteeringRowSetTest.moc"
