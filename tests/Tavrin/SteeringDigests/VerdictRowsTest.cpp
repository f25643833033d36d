/*
 * Checks which projects verdictRows() puts in a list and in what order, and which ones
 * allProjectRows() finds for a search text. A test with a _data twin runs once for each row of it.
 * The list cases share portfolio(), so a case proves what a list leaves out as well as what it
 * takes. Results are compared as lists of names, which makes order count too.
 */
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using namespace tavrin::VerdictRows;
using Verdict = PortfolioDecision::Verdict;
using SteeringEngine::Confidence;

namespace {

// One portfolio that holds every case of the lists.
Rows portfolio()
{
    // The rows stand out of name order so that an unsorted list fails. "waking" belongs to two
    // lists, park and undecided, while "legacy", "frozen-go" and "frozen-park" turn up in none. A
    // row added here can change the expected names of several cases.
    return {
        Row(QStringLiteral("zeta")).decided(decision(Verdict::Weiter)),
        Row(QStringLiteral("Beta")).decided(decision(Verdict::Weiter)).inProgress(),
        Row(QStringLiteral("alpha")).decided(decision(Verdict::Weiter)),
        Row(QStringLiteral("frozen-go")).decided(decision(Verdict::Weiter)).frozen(),
        Row(QStringLiteral("rest"))
            .decided(decision(Verdict::Park, PortfolioDecision::Source::User, QStringLiteral("2099-01-01T00:00:00Z"))),
        Row(QStringLiteral("nodate")).decided(decision(Verdict::Park)),
        Row(QStringLiteral("waking"), Verdict::Stopp, Confidence::Offen).dueParked(),
        Row(QStringLiteral("frozen-park")).dueParked().frozen(),
        Row(QStringLiteral("merged")).decided(decision(Verdict::Merge)).frozen(),
        Row(QStringLiteral("Gone")).decided(decision(Verdict::Stopp)),
        Row(QStringLiteral("open"), Verdict::Park, Confidence::Offen),
        Row(QStringLiteral("Likely"), Verdict::Park, Confidence::Wahrscheinlich),
        Row(QStringLiteral("clear"), Verdict::Stopp, Confidence::Klar),
        Row(QStringLiteral("legacy")).legacy(),
        Row(QStringLiteral("Frozen-undecided"), Verdict::Park, Confidence::Offen).frozen()};
}

} // namespace

class VerdictRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verdictLists_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("continue: in progress first, frozen left out")
            << MainList::Weiter << QStringList{"Beta", "alpha", "zeta"};
        QTest::newRow("park: due first, frozen left out") << MainList::Park << QStringList{"waking", "nodate", "rest"};
        // "merged" has the verdict Merge and is frozen, yet it belongs here: being frozen hides a
        // project from the continue and park lists, not from this one or the undecided one.
        QTest::newRow("stop: merges and frozen included") << MainList::Stopp << QStringList{"Gone", "merged"};
        // Klar comes before Wahrscheinlich, and that before Offen; the last three names are all
        // Offen and sort by name whatever their case.
        QTest::newRow("undecided: by confidence, then name")
            << MainList::Unentschieden << QStringList{"clear", "Likely", "Frozen-undecided", "open", "waking"};
        QTest::newRow("any other list") << MainList::Alle << QStringList{};
        QTest::newRow("today") << MainList::Heute << QStringList{};
    }
    void verdictLists()
    {
        QFETCH(MainList, list);
        QFETCH(QStringList, expected);
        QCOMPARE(names(verdictRows(portfolio(), list, rowsNow())), expected);
        QVERIFY(verdictRows({}, list, rowsNow()).empty());
    }

    // Sorting ignores case and is stable: "Alpha" stays ahead of "alpha", and "beta" ahead of
    // "BETA", because they come in that order. A case-sensitive sort would give Alpha, BETA,
    // alpha, beta.
    void namesDifferingInCaseKeepTheirOrder()
    {
        const Rows rows{Row(QStringLiteral("beta"), Verdict::Stopp), Row(QStringLiteral("Alpha"), Verdict::Stopp),
                        Row(QStringLiteral("BETA"), Verdict::Stopp), Row(QStringLiteral("alpha"), Verdict::Stopp)};
        QCOMPARE(names(verdictRows(rows, MainList::Unentschieden, rowsNow())),
                 (QStringList{"Alpha", "alpha", "beta", "BETA"}));
    }

    void allProjects_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blank keeps everything, by name") << "  \n" << QStringList{"docs", "Parked", "plain", "Zed"};
        // "docs" is found by its verdict and "Zed" by its reason "parked once"; "plain" has
        // neither and stays out.
        QTest::newRow("verdict label") << " park " << QStringList{"docs", "Parked", "Zed"};
        QTest::newRow("words in the document, any order") << "rocket engine" << QStringList{"docs"};
        // The document's text is searched in place of the name, and it lacks the word "docs". The
        // same rule keeps this row out of the squashed case below.
        QTest::newRow("a document hides the name") << "docs" << QStringList{};
        QTest::newRow("words in name and path") << "plain projects" << QStringList{"plain"};
        QTest::newRow("squashed fallback") << "workproj" << QStringList{"Parked", "plain", "Zed"};
        QTest::newRow("separators only") << "-_./" << QStringList{"docs", "Parked", "plain", "Zed"};
        QTest::newRow("nothing") << "nothing here" << QStringList{};
    }
    void allProjects()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        const SteeringItem docs = Row(QStringLiteral("docs"), Verdict::Park);
        const Rows rows{Row(QStringLiteral("Zed")).reasons({QStringLiteral("parked once")}), docs,
                        Row(QStringLiteral("plain")), Row(QStringLiteral("Parked")).decided(decision(Verdict::Park))};
        // Keyed by project path; the three rows without an entry are searched by name and path.
        const QHash<QString, ProjectSearch::Doc> documents{
            {docs.path, ProjectSearch::Doc::fromNormalized(QStringLiteral("an engine for a rocket"))}};
        QCOMPARE(names(allProjectRows(rows, search, documents)), expected);
    }
};

TAVRIN_TEST(VerdictRowsTest)
#include "VerdictRowsTest.moc"
