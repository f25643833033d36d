/*
 * Checks how a steering item becomes a project entity and how lists of such entities are searched,
 * summarised and picked. Small builders make items from a name, turn them into entities at one
 * fixed time, and reduce the results back to names, so that one comparison covers both content and
 * order. Slots with a partner ending in _data are run by Qt Test once per row; QFETCH finds a
 * column by its name and type, so both must agree between the two functions.
 */
#include "Tavrin/MenuBar/ProjectEntity.h"
#include "Tavrin/MenuBar/ProjectCatalog.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;
using SteeringEngine::Confidence;

namespace {

// Every conversion here gets this time instead of the system clock, so that a review date counts
// as past or future regardless of the day the tests run.
const QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

// The path comes from the name, so distinct names give distinct paths. Tests rely on that form: an
// entity's id is its item's path, and "/p/C" is how the entity C is looked up. The random UUID is
// not compared.
SteeringItem row(const QString& name)
{
    SteeringItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.path = QStringLiteral("/p/") + name;
    return item;
}

// Leaves the decision unset, so the proposal is what the entity shows. With the default confidence
// the item counts as open; the open decisions test passes Klar to get one that does not.
SteeringItem proposed(const QString& name, Verdict verdict, QStringList reasons = {},
                      Confidence confidence = Confidence::Offen)
{
    SteeringItem item = row(name);
    item.proposal.verdict = verdict;
    item.proposal.confidence = confidence;
    item.proposal.reasons = std::move(reasons);
    return item;
}

// Sets no review date, so a Park made here stays a decision. The proposal keeps its defaults.
SteeringItem decided(const QString& name, Verdict verdict, const QString& reason)
{
    SteeringItem item = row(name);
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.reason = reason;
    item.decision = decision;
    return item;
}

// Keeps the order of the names, which the tests of order need as their known starting point.
std::vector<ProjectEntity> named(const QStringList& names)
{
    std::vector<ProjectEntity> entities;
    for (const QString& name : names)
        entities.push_back(ProjectEntity::fromItem(row(name), now));
    return entities;
}

QStringList namesOf(const std::vector<ProjectEntity>& entities)
{
    QStringList names;
    for (const ProjectEntity& entity : entities)
        names << entity.name;
    return names;
}

} // namespace

class ProjectEntityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fromRow_data()
    {
        QTest::addColumn<SteeringItem>("item");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("isDecided");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("sentence");

        // A decision without a target gives the bare verdict. The same words serve as subtitle,
        // while a proposal gets "Proposed: " in front.
        SteeringItem mergeDecided = decided("Tool", Verdict::Merge, "Same thing twice");
        QTest::newRow("decided merge without a target") << mergeDecided << "Merge" << true << "Same thing twice"
                                                        << "Merge"
                                                        << "Tool: you decided Merge. Same thing twice.";
        // The target becomes part of the verdict text itself, so "Merge into alpha" turns up in
        // the subtitle and the sentence too.
        SteeringItem mergeProposed = proposed("Tool", Verdict::Merge, {"Looks alike"});
        mergeProposed.proposal.mergeInto = "alpha";
        QTest::newRow("proposed merge into alpha")
            << mergeProposed << "Merge into alpha" << false << "Looks alike"
            << "Proposed: Merge into alpha"
            << "Tool: Tavrin proposes Merge into alpha, not decided yet. Looks alike.";
        // The text "Decided by you" is dropped on conversion: the reason is empty and the sentence
        // ends right after the verdict.
        QTest::newRow("the placeholder reason is no reason")
            << decided("Kit", Verdict::Park, "Decided by you") << "Park" << true << ""
            << "Park"
            << "Kit: you decided Park.";
        // The sentence adds a full stop only where the reason lacks one: "Same thing twice" above
        // gains it, "Done." stays as it is.
        QTest::newRow("a full stop is not doubled")
            << decided("Kit", Verdict::Stopp, "Done.") << "Stop" << true << "Done."
            << "Stop"
            << "Kit: you decided Stop. Done.";
        QTest::newRow("proposal reasons joined")
            << proposed("My App", Verdict::Weiter, {"Busy", "Gem 80"}) << "Continue" << false << "Busy · Gem 80"
            << "Proposed: Continue"
            << "My App: Tavrin proposes Continue, not decided yet. Busy · Gem 80.";
        // A park whose review date has come counts as undecided: its proposal speaks.
        SteeringItem duePark = proposed("Old", Verdict::Stopp, {"Idle"});
        // The review date lies 68 days before `now`. The item carries both a decision and a
        // proposal, so the row shows which of the two wins: verdict, reason and sentence all come
        // from the proposal.
        PortfolioDecision park;
        park.verdict = Verdict::Park;
        park.reason = "Later";
        park.reviewAt = "2026-01-01T00:00:00Z";
        duePark.decision = park;
        QTest::newRow("a due park is no decision") << duePark << "Stop" << false << "Idle"
                                                   << "Proposed: Stop"
                                                   << "Old: Tavrin proposes Stop, not decided yet. Idle.";
    }
    void fromRow()
    {
        QFETCH(SteeringItem, item);
        // Set on each row's item, decided or proposed, to show that these two values are carried
        // over whatever the verdict is.
        item.vision = "A vision";
        item.staleDays = 40;
        QFETCH(QString, verdict);
        QFETCH(bool, isDecided);
        QFETCH(QString, reason);
        QFETCH(QString, subtitle);
        QFETCH(QString, sentence);
        const ProjectEntity entity = ProjectEntity::fromItem(item, now);
        QCOMPARE(entity.id, item.path);
        QCOMPARE(entity.verdict, verdict);
        QCOMPARE(entity.decided, isDecided);
        QCOMPARE(entity.reason, reason);
        QCOMPARE(entity.subtitle(), subtitle);
        QCOMPARE(entity.statusSentence(), sentence);
        QCOMPARE(entity.vision, QStringLiteral("A vision"));
        // Comparing with a filled optional also checks that a value is there at all.
        QCOMPARE(entity.staleDays, std::optional<qint64>(40));
    }

    void searchAttributesLeaveOutEmptyParts()
    {
        // The placeholder leaves the reason empty, and the description then joins only verdict and
        // vision, with no stray separator. The keywords are the name, the verdict and two fixed
        // words.
        ProjectEntity entity = ProjectEntity::fromItem(decided("Kit", Verdict::Park, "Decided by you"), now);
        entity.vision = "Tiny tools";
        QCOMPARE(entity.contentDescription(), QStringLiteral("Park — Tiny tools"));
        QCOMPARE(entity.keywords(), QStringList({"Kit", "Park", "Tavrin", "project"}));
    }

    void snapshotsDifferOnAnyValue()
    {
        const ProjectEntity entity = ProjectEntity::fromItem(proposed("Kit", Verdict::Park), now);
        ProjectEntity stale = entity;
        stale.staleDays = 3;
        // An equal copy must give an equal snapshot first; otherwise the two inequality checks
        // would also pass for snapshots that never compare equal.
        QVERIFY(entity.snapshot() == ProjectEntity(entity).snapshot());
        QVERIFY(!(entity.snapshot() == stale.snapshot()));
        ProjectEntity reasoned = entity;
        reasoned.reason = "New";
        QVERIFY(!(entity.snapshot() == reasoned.snapshot()));
    }

    void matching_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");

        // Name and query are normalised before they are compared: "My App" and "my-app" both
        // become "myapp".
        QTest::newRow("punctuation and case") << QStringList{"My App", "Other"} << "my-app" << QStringList{"My App"};
        // The query becomes "openmyappnow", which contains "myapp". The next row shows the limit
        // of this direction: the three letters of "App" are too few to be looked for inside a
        // query.
        QTest::newRow("name inside a longer question")
            << QStringList{"My App", "Other"} << "open myapp now" << QStringList{"My App"};
        QTest::newRow("a short name never inside a question") << QStringList{"App"} << "myapp" << QStringList{};
        // Such a query normalises to the empty string. Every name contains that, so without a
        // guard the whole list would be found.
        QTest::newRow("punctuation only") << QStringList{"My App"} << " -_. !" << QStringList{};
        // "Kit" equals the query. "Akit" and "Kit2" have four letters each and are ordered by
        // name; "Toolkit" with seven comes last.
        QTest::newRow("exact, then shorter, then by name")
            << QStringList{"Toolkit", "Kit2", "Kit", "Akit"} << "kit" << QStringList{"Kit", "Akit", "Kit2", "Toolkit"};
        // "!!" normalises to nothing, and an empty name would be contained in any query.
        QTest::newRow("a nameless project is skipped") << QStringList{"!!", "Kit"} << "kit" << QStringList{"Kit"};
        QTest::newRow("umlauts stay letters") << QStringList{"Grün", "Gran"} << "grün" << QStringList{"Grün"};
    }
    void matching()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QCOMPARE(namesOf(ProjectEntity::matching(query, named(names))), found);
    }

    void openSentence_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("none") << QStringList{} << "No project waits for your decision.";
        QTest::newRow("one") << QStringList{"Kit"} << "1 project waits for your decision: Kit.";
        QTest::newRow("five") << QStringList{"A", "B", "C", "D", "E"}
                              << "5 projects wait for your decision: A, B, C, D, E.";
        // Five names are spelled out and the rest counted: 7 - 5 gives "2 more". The row with
        // exactly five shows that no "and 0 more" is added.
        QTest::newRow("seven") << QStringList{"A", "B", "C", "D", "E", "F", "G"}
                               << "7 projects wait for your decision: A, B, C, D, E and 2 more.";
    }
    void openSentence()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, sentence);
        QCOMPARE(ProjectCatalog::openSentence(named(names)), sentence);
    }

    void openDecisionsAreTheOpenProposals()
    {
        // Only the first and last rows qualify: "Clear" has a confident proposal and "Done"
        // already has a decision.
        std::vector<SteeringItem> rows{proposed("Open1", Verdict::Park),
                                       proposed("Clear", Verdict::Stopp, {}, Confidence::Klar),
                                       decided("Done", Verdict::Weiter, "Busy"), proposed("Open2", Verdict::Merge)};
        // Open2 stands after Open1 in the input, so the expected order can only come from sorting.
        rows[3].gemScore = 90; // the steering lists put the better gem first
        QCOMPARE(namesOf(ProjectCatalog::openDecisions(rows, now)), QStringList({"Open2", "Open1"}));
        QCOMPARE(namesOf(ProjectCatalog::openDecisions({}, now)), QStringList());
    }

    void idsInTheirOrder()
    {
        const std::vector<ProjectEntity> catalog = named({"A", "B", "C"});
        // The result follows the ids, not the catalog: C comes before A, the unknown path is
        // skipped, and the repeated id yields its entity twice.
        const QStringList ids{"/p/C", "/p/none", "/p/A", "/p/C"};
        QCOMPARE(namesOf(ProjectCatalog::withIds(ids, catalog)), QStringList({"C", "A", "C"}));
    }
};

// Q_OBJECT is used in a source file here, so moc's output has to be included below, after the
// class is complete; without it the meta-object would be missing.
TAVRIN_TEST(ProjectEntityTest)
#include "ProjectEntityTest.moc"
