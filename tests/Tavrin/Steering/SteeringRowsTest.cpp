/*
 * Checks how SteeringRows::build turns a list of folders, the steering inputs and a moment into
 * one row per project. Every test makes its own folders and inputs, calls build once and reads the
 * finished rows by position, mostly the rule, reasons and merge target of the proposal. Folders
 * have to exist before the inputs are filled where clusters refer to them by id. Suffixes on a
 * rule, such as "+fremd" or "+over-limit", show which later step changed the first proposal.
 */
#include "Tavrin/Steering/SteeringRows.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;

namespace {

// A scanned record: last commit `staleDays` ago, `commits` commits, gem score, remote.
std::function<void(WibbeltData&)> scanned(qint64 staleDays, qint64 commits, std::optional<qint64> gem = std::nullopt,
                                          std::optional<QString> remote = std::nullopt)
{
    // Sets all four fields, so a gem score or remote left out is cleared and not kept. An edit
    // that combines this with others has to call it first. A negative staleDays puts the commit in
    // the future.
    return [=](WibbeltData& d) {
        d.git.lastCommitDate = PortfolioDecision::iso(rowsNow().addDays(-staleDays));
        d.git.totalCommits = commits;
        d.scoring.overallGemScore = gem;
        d.git.githubUrl = remote;
    };
}

// Marks the activity as read, without which a due park keeps its ordinary proposal. An empty user
// stands for an owner not known yet.
SteeringInputs ownedBy(const QString& user)
{
    SteeringInputs inputs;
    inputs.githubUsername = user;
    inputs.claudeActivityLoaded = true;
    return inputs;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name.
class SteeringRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No folders is valid input and gives an empty list.
    void anEmptyPortfolioHasNoRows() { QVERIFY(SteeringRows::build({}, SteeringInputs{}, rowsNow()).empty()); }

    void everyProjectGetsOneRowInOrder()
    {
        FolderCache bare = folder(QStringLiteral("bare"));
        // A disabled project must still get its row, in its own place.
        bare.enabled = false;
        // The order b, bare, a is neither alphabetical nor by age, so any sorting inside build
        // would show up in the names.
        const std::vector<FolderCache> folders{folder(QStringLiteral("b"), scanned(3, 40)), bare,
                                               folder(QStringLiteral("a"), scanned(300, 1))};
        const auto rows = SteeringRows::build(folders, SteeringInputs{}, rowsNow());
        QCOMPARE(names(rows), (QStringList{"b", "bare", "a"}));
        // Three days and 40 commits read as active, whereas 300 days and a single commit below
        // read as empty.
        QCOMPARE(rows[0].proposal.rule, QStringLiteral("active"));
        QCOMPARE(rows[0].staleDays, 3);
        QCOMPARE(rows[2].proposal.rule, QStringLiteral("empty"));
        // A project without a record: local, nothing decided, not legacy, unscanned.
        QCOMPARE(rows[1].origin, RepoOrigin::Local);
        QCOMPARE(rows[1].decision, std::nullopt);
        QVERIFY(!rows[1].legacyDecided);
        QCOMPARE(rows[1].proposal.rule, QStringLiteral("unscanned"));
        QCOMPARE(rows[1].path, bare.path);
    }

    // A project set aside by a flag alone counts as decided in the old way. As soon as a decision
    // is stored the flag no longer makes it legacy, as the third folder shows.
    void retiredOrFrozenWithoutDecisionIsLegacy()
    {
        const auto rows = SteeringRows::build({folder(QStringLiteral("r"), [](WibbeltData& d) { d.retired = true; }),
                                               folder(QStringLiteral("f"), [](WibbeltData& d) { d.frozen = true; }),
                                               folder(QStringLiteral("rd"),
                                                      [](WibbeltData& d) {
                                                          d.retired = true;
                                                          d.decision = decision(Verdict::Stopp);
                                                      })},
                                              SteeringInputs{}, rowsNow());
        QVERIFY(rows[0].legacyDecided);
        QVERIFY(rows[1].legacyDecided);
        QVERIFY(rows[1].frozen);
        QVERIFY(!rows[2].legacyDecided);
    }

    void resonanceVerdictsTargetTheFirstProjectOfThatName()
    {
        // Gem 60 makes every one of them "unclear" park, so no merge target is withdrawn.
        const FolderCache alpha = folder(QStringLiteral("Alpha"), scanned(100, 50, 60));
        // Differs from the first folder in case alone, so both fit the target name and their order
        // in the list has to settle it.
        const FolderCache alphaLower = folder(QStringLiteral("alpha"), scanned(100, 50, 60));
        const FolderCache copy = folder(QStringLiteral("copy"), scanned(100, 50, 60));
        SteeringInputs inputs;
        const QUuid cluster = QUuid::createUuid();
        // The last id belongs to no folder. Build has to pass over it and still treat the other
        // three.
        inputs.resonanceClusters.push_back(
            {cluster, {alpha.id, alphaLower.id, copy.id, QUuid::createUuid()}, ResonanceGroup::Kind::Duplikat});
        // Neither the spaces, the tab nor the capitals may matter: the name has to find "Alpha".
        inputs.resonanceMergeTargets.insert(cluster, QStringLiteral("  ALPHA\t"));
        const auto rows = SteeringRows::build({alpha, alphaLower, copy}, inputs, rowsNow());
        QCOMPARE(rows[0].proposal.rule, QStringLiteral("unclear")); // not pointed at itself
        // The second "alpha" is a project of its own and so is pointed at the first, although
        // their names match when case is ignored.
        QCOMPARE(rows[1].proposal.mergeInto, QStringLiteral("Alpha"));
        QCOMPARE(rows[2].proposal.reasons.first(), QStringLiteral("Duplicate attempt of Alpha"));
    }

    // One project sits in three clusters. The second merge replaces the first, while the overlap
    // that comes last leaves it in place.
    void laterClustersOverwriteEarlierOnes()
    {
        const FolderCache a = folder(QStringLiteral("atlas"), scanned(100, 50, 60));
        const FolderCache b = folder(QStringLiteral("beacon"), scanned(100, 50, 60));
        const FolderCache c = folder(QStringLiteral("comet"), scanned(100, 50, 60));
        SteeringInputs inputs;
        const QUuid first = QUuid::createUuid(), second = QUuid::createUuid(), third = QUuid::createUuid();
        // The list order decides which merge is the later one. The overlap is put last on purpose
        // of the check: if any later cluster could overwrite, the target would be "atlas" again.
        inputs.resonanceClusters = {{first, {c.id}, ResonanceGroup::Kind::MergeKandidat},
                                    {second, {c.id}, ResonanceGroup::Kind::MergeKandidat},
                                    {third, {c.id}, ResonanceGroup::Kind::Ueberlappung}};
        inputs.resonanceMergeTargets = {
            {first, QStringLiteral("atlas")}, {second, QStringLiteral("beacon")}, {third, QStringLiteral("atlas")}};
        const auto rows = SteeringRows::build({a, b, c}, inputs, rowsNow());
        QCOMPARE(rows[2].proposal.rule, QStringLiteral("resonance-merge"));
        QCOMPARE(rows[2].proposal.mergeInto, QStringLiteral("beacon"));
    }

    // A repository found by owner and name gives push days, open work and the fork flag. One found
    // by its bare name, for a remote outside GitHub, gives the fork flag alone.
    void repositoriesMatchBySlugOrByName()
    {
        SteeringInputs inputs = ownedBy(QStringLiteral("fenno"));
        // The second of the two flags is the one that marks a fork. It is set for "mirror", where
        // the row must take it over, and for "atlas", where it must not.
        inputs.githubInventory = {
            {QStringLiteral("tool"),
             QStringLiteral("Fenno/Tool"),
             {},
             false,
             false,
             rowsNow().addDays(-2),
             RepoOpenWork{1, 0, 0, 0}},
            {QStringLiteral("mirror"),
             QStringLiteral("fenno/mirror"),
             {},
             false,
             true,
             rowsNow().addDays(-1),
             RepoOpenWork{3, 0, 0, 0}},
            {QStringLiteral("lib"), QStringLiteral("octo/lib"), {}, false, false, rowsNow().addDays(-1), std::nullopt},
            {QStringLiteral("atlas"), QStringLiteral("fenno/atlas"), {}, false, true, rowsNow(), std::nullopt}};
        // All four were last committed to 40 days ago, so a smaller number in a reason must come
        // from a push date. The remotes cover an SSH address in other case, another host, another
        // owner and a different account with the same repository name.
        const auto rows = SteeringRows::build(
            {folder(QStringLiteral("tool"), scanned(40, 30, 50, QStringLiteral("git@github.com:fenno/tool.git"))),
             folder(QStringLiteral("Mirror"), scanned(40, 30, 50, QStringLiteral("https://gitlab.com/fenno/mirror"))),
             folder(QStringLiteral("lib"), scanned(40, 30, 50, QStringLiteral("https://github.com/octo/lib"))),
             folder(QStringLiteral("atlas"),
                    scanned(40, 30, 50, QStringLiteral("https://github.com/fenno-org/atlas")))},
            inputs, rowsNow());
        // Own repository, slug differing in case: push days and open work come from it.
        QCOMPARE(rows[0].origin, RepoOrigin::OwnPersonal);
        // The push two days ago beats the commit 40 days ago.
        QCOMPARE(rows[0].proposal.reasons.first(), QStringLiteral("Last worked on 2 days ago"));
        QCOMPARE(rows[0].openWork, (RepoOpenWork{1, 0, 0, 0}));
        // Matched by name only: the fork flag, but no push days and no open work.
        QVERIFY(rows[1].isFork);
        // The inventory lists open work for this name, but a match by name is too weak to take it
        // over.
        QCOMPARE(rows[1].openWork, std::nullopt);
        QVERIFY(rows[1].proposal.foreign);
        QVERIFY(!rows[1].proposal.reasons.join(u' ').contains(QStringLiteral("GitHub push")));
        // Someone else's repository gets no push date.
        QCOMPARE(rows[2].origin, RepoOrigin::Foreign);
        // The inventory has a push from yesterday for this repository, yet the row must not
        // mention it, since it is not the user's.
        QVERIFY(rows[2].proposal.rule.endsWith(QStringLiteral("+fremd")));
        QVERIFY(!rows[2].proposal.reasons.join(u' ').contains(QStringLiteral("GitHub push")));
        // A GitHub remote is matched only by its owner and name: the user's fork of the same
        // name in another account says nothing about it.
        QVERIFY(!rows[3].isFork);
    }

    // Until the user's GitHub name is known, whose a repository is counts against no project: the
    // same idle repository is capped as someone else's only once a name says it is not the user's.
    void anUnknownOwnerCountsAgainstNoProject_data()
    {
        // The origin is carried as an int, a type the test tables know without a metatype
        // declaration. The comparison casts the row's value in the same way.
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("origin");
        QTest::addColumn<bool>("foreign");
        // An unknown owner must not be treated like a foreign one: no suffix, no cap and no reason
        // that mentions ownership.
        QTest::newRow("no name yet") << "" << int(RepoOrigin::Unknown) << false;
        QTest::newRow("the user's own") << "octo" << int(RepoOrigin::OwnPersonal) << false;
        QTest::newRow("someone else's") << "fenno" << int(RepoOrigin::Foreign) << true;
    }
    void anUnknownOwnerCountsAgainstNoProject()
    {
        QFETCH(QString, user);
        QFETCH(int, origin);
        QFETCH(bool, foreign);
        // Folder and dates are the same in each case, so the user's name alone accounts for a
        // different outcome.
        const auto rows = SteeringRows::build(
            {folder(QStringLiteral("lib"), scanned(40, 30, 50, QStringLiteral("https://github.com/octo/lib")))},
            ownedBy(user), rowsNow());
        QCOMPARE(int(rows[0].origin), origin);
        QCOMPARE(rows[0].proposal.foreign, foreign);
        QCOMPARE(rows[0].proposal.rule.endsWith(QStringLiteral("+fremd")), foreign);
        // The reasons are joined into one text, so the checks below hold wherever in the list a
        // phrase stands. Each phrase must appear for the foreign case and be absent in the other
        // two.
        const QString reasons = rows[0].proposal.reasons.join(u'|');
        QCOMPARE(reasons.contains(QStringLiteral("Not your core work")), foreign);
        QCOMPARE(reasons.contains(QStringLiteral("Someone else")), foreign);
    }

    // A clock that runs ahead elsewhere can leave dates after now. Such a commit or push counts as
    // zero days, not as a negative age.
    void futureDatesCountAsZeroDays()
    {
        SteeringInputs inputs = ownedBy(QStringLiteral("fenno"));
        // The push lies five days ahead and the commit below three, so both sources of the age are
        // covered at once.
        inputs.githubInventory = {
            {QStringLiteral("x"), QStringLiteral("fenno/x"), {}, false, false, rowsNow().addDays(5), std::nullopt}};
        const auto rows = SteeringRows::build(
            {folder(QStringLiteral("x"), scanned(-3, 9, std::nullopt, QStringLiteral("https://github.com/fenno/x")))},
            inputs, rowsNow());
        QCOMPARE(rows[0].staleDays, 0);
        QCOMPARE(rows[0].proposal.reasons.first(), QStringLiteral("Last worked on today"));
    }

    // Three things must come together before a due park becomes a stop proposal: the review date
    // has passed, the activity has been read, and the project is not frozen. Two of the cases take
    // one of these away.
    void dueParksTurnIntoStopProposalsOnceActivityIsRead_data()
    {
        QTest::addColumn<bool>("frozen");
        QTest::addColumn<bool>("activityLoaded");
        QTest::addColumn<QString>("rule");
        QTest::newRow("due, activity read") << false << true << "park-expired+open-work";
        // Until activity has been read, silence cannot be told from sessions not loaded yet, so
        // the proposal stays as it was.
        QTest::newRow("activity not read yet") << false << false << "unclear";
        QTest::newRow("frozen keeps its proposal") << true << true << "unclear";
    }
    void dueParksTurnIntoStopProposalsOnceActivityIsRead()
    {
        QFETCH(bool, frozen);
        QFETCH(bool, activityLoaded);
        QFETCH(QString, rule);
        auto edit = [&](WibbeltData& d) {
            // Has to come first, as it writes the commit, score and remote fields whole. The lines
            // after it add to the same record.
            scanned(200, 30, 60, QStringLiteral("https://github.com/fenno/p"))(d);
            d.frozen = frozen;
            // The review fell due on 1 February, a month before the moment of the build.
            d.decision = decision(Verdict::Park, PortfolioDecision::Source::User,
                                  QStringLiteral("2025-02-01T00:00:00Z"));
            // From 1 November to 1 March there are 30 + 31 + 31 + 28 = 120 days, the number the
            // reason must give.
            d.decision->decidedAt = QStringLiteral("2024-11-01T00:00:00Z");
            d.scan = ScanStatus{};
            d.scan->git = ScanStamp{PortfolioDecision::iso(rowsNow().addDays(-1)), std::nullopt, std::nullopt};
        };
        SteeringInputs inputs = ownedBy(QStringLiteral("fenno"));
        inputs.claudeActivityLoaded = activityLoaded;
        // The push is as old as the commit, 200 days, so nothing has happened since the park was
        // decided. The open work is what adds "+open-work" to the rule.
        inputs.githubInventory = {{QStringLiteral("p"),
                                   QStringLiteral("fenno/p"),
                                   {},
                                   false,
                                   false,
                                   rowsNow().addDays(-200),
                                   RepoOpenWork{0, 0, 0, 2}}};
        const auto rows = SteeringRows::build({folder(QStringLiteral("p"), edit)}, inputs, rowsNow());
        QCOMPARE(rows[0].proposal.rule, rule);
        // The other two cases propose something else, so their first reason is not about the
        // parked time.
        if (rule.startsWith(QStringLiteral("park-expired")))
            QCOMPARE(rows[0].proposal.reasons.first(), QStringLiteral("Parked for 120 days, nothing happened"));
    }

    // Some proposals can be settled only with the whole list in view: whether a merge target is
    // being stopped, and which continues still fit under the limit.
    void theListPassesSeeEveryRow()
    {
        // "copy" would merge into "keep", which is decided stop: the merge is withdrawn.
        const FolderCache keep = folder(QStringLiteral("keep"), [](WibbeltData& d) {
            scanned(100, 30)(d);
            // The stop is decided on the target, not on "copy", so the change to the row of "copy"
            // has to come from looking across rows.
            d.decision = decision(Verdict::Stopp);
        });
        const FolderCache copy = folder(QStringLiteral("copy"), scanned(100, 30));
        SteeringInputs inputs;
        const QUuid cluster = QUuid::createUuid();
        inputs.resonanceClusters.push_back({cluster, {copy.id}, ResonanceGroup::Kind::Duplikat});
        inputs.resonanceMergeTargets.insert(cluster, QStringLiteral("keep"));
        inputs.maxActiveProjects = 1;
        // One place for two clear continues: "hot1", worked on a day ago, takes it, and "hot2" at
        // two days goes over the limit.
        const auto rows = SteeringRows::build({keep, copy, folder(QStringLiteral("hot1"), scanned(1, 30)),
                                               folder(QStringLiteral("hot2"), scanned(2, 30))},
                                              inputs, rowsNow());
        QCOMPARE(rows[1].proposal.rule, QStringLiteral("duplicate+target-gone"));
        // The merge is withdrawn but the verdict stays a stop. The reason for it is added at the
        // end of the list, so the earlier reasons remain readable.
        QCOMPARE(rows[1].proposal.verdict, Verdict::Stopp);
        QCOMPARE(rows[1].proposal.reasons.last(), QStringLiteral("keep is itself being stopped"));
        QCOMPARE(rows[2].proposal.rule, QStringLiteral("active"));
        QCOMPARE(rows[3].proposal.rule, QStringLiteral("active+over-limit"));
    }

    void visionFallsBackToTheAiNote()
    {
        const auto rows = SteeringRows::build({folder(QStringLiteral("v"),
                                                      [](WibbeltData& d) {
                                                          // The report exists but has no vision. The note must
                                                          // step in here, not just where there is no report at
                                                          // all.
                                                          d.report = ReEntryReport{};
                                                          d.scoring.aiNote = QStringLiteral("note");
                                                      }),
                                               folder(QStringLiteral("w"),
                                                      [](WibbeltData& d) {
                                                          d.report = ReEntryReport{};
                                                          // With both texts present the vision wins and the
                                                          // note is left unused.
                                                          d.report->vision = QStringLiteral("vision");
                                                          d.scoring.aiNote = QStringLiteral("note");
                                                      })},
                                              SteeringInputs{}, rowsNow());
        QCOMPARE(rows[0].vision, QStringLiteral("note"));
        QCOMPARE(rows[1].vision, QStringLiteral("vision"));
    }
};

// As in any source file that defines a Q_OBJECT class, the include that follows must name the moc
// output of this very file.
TAVRIN_TEST(SteeringRowsTest)
#include "SteeringRowsTest.moc"
