/*
 * Checks the table's column list and the sorting of its rows. sortScene supplies a fixed page
 * order and sortLookups the steering data that some keys need; TableSorting::sortRows then
 * reorders the vector in place, and rowNames turns it into names, with "gh:" before repositories.
 * Many expected lists contain ties, so they also pin that equal rows keep their page order. The
 * last test covers the steering rank by itself, both as numbers and as a resulting order.
 */
#include "Tavrin/Projects/TableSort.h"
#include "Tavrin/Projects/TableColumn.h"
#include "tests/Tavrin/Projects/Table/TableFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

namespace {

// Page order: beta, Alpha, gamma, delta, then the repositories zed and abc.
std::vector<TableRow> sortScene()
{
    // The push dates serve as the age of the repositories, 2 and 40 days. zed comes first on the
    // page so that sorting by name or age visibly swaps the two.
    GitHubRepo zed = repo(QStringLiteral("zed"));
    zed.pushedAt = rowsNow().addDays(-2);
    GitHubRepo abc = repo(QStringLiteral("abc"));
    abc.pushedAt = rowsNow().addDays(-40);
    return {
        TableRow::local(Project(QStringLiteral("beta")).gem(5).stale(3).tier(Tier::Deep).commit(u"b"_qs)),
        TableRow::local(Project(QStringLiteral("Alpha")).gem(9).stale(30).fav(2).tier(Tier::Discovered)),
        TableRow::local(Project(QStringLiteral("gamma")).gem(5).stale(7).fav(4).tier(Tier::Triaged).note(u"zz"_qs)),
        TableRow::local(Project(QStringLiteral("delta")).gem(1).stale(1).tier(Tier::Triaged).note(u"aa"_qs)),
        TableRow::remote(zed),
        TableRow::remote(abc),
    };
}

// gamma's steering row says 100 stale days, which wins over its scan's 7.
TableLookups sortLookups(std::vector<SteeringItem> extra = {})
{
    // The sources are moved into the lookups at the end, so everything has to be filled in before
    // the return.
    TableSources sources;
    sources.now = rowsNow();
    sources.steering = std::move(extra);
    sources.steering.push_back(steeringFor(QStringLiteral("gamma"), Row(QString()).stale(100)));
    return TableLookups(std::move(sources));
}

} // namespace

class TableSortTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each column finds its own row, and the table adds them in the enum's order, which the
    // table view's positions follow.
    void eachColumnHasItsOwnRowInTheEnumsOrder_data()
    {
        QTest::addColumn<TableColumn>("column");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("title");
        using C = TableColumn;
        // Lists the columns in the enum's order. The identifier doubles as the name of the test
        // row, so it has to be unique.
        const std::pair<C, std::pair<const char*, const char*>> rows[] = {
            {C::Select, {"select", "Select"}},
            {C::Name, {"name", "Project"}},
            {C::Steering, {"steering", "Proposal"}},
            {C::Score, {"score", "Gem"}},
            {C::Fav, {"fav", "Fav"}},
            {C::Tier, {"tier", "Stage"}},
            {C::Stale, {"stale", "Stale"}},
            {C::Commit, {"commit", "Commit"}},
            {C::AiNote, {"ainote", "AI Note"}},
            {C::Actions, {"actions", "Open"}},
        };
        for (const auto& [column, texts] : rows)
            QTest::newRow(texts.first) << column << QString::fromUtf8(texts.first) << QString::fromUtf8(texts.second);
    }
    void eachColumnHasItsOwnRowInTheEnumsOrder()
    {
        QFETCH(TableColumn, column);
        QFETCH(QString, identifier);
        QFETCH(QString, title);
        QCOMPARE(TableColumns::info(column).identifier, identifier);
        QCOMPARE(TableColumns::info(column).title, title);
        // at() answers with an optional, as a position may lie outside the table. The expected
        // value is wrapped likewise because QCOMPARE wants equal types.
        QCOMPARE(TableColumns::at(int(column)), std::optional<TableColumn>(column));
    }

    void sortRows_data()
    {
        QTest::addColumn<QString>("key"); // empty: no sort
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QStringList>("expected");

        const auto l = [](const char* names) { return QString::fromUtf8(names).split(u' '); };
        QTest::newRow("no sort keeps the page's order") << "" << true << l("beta Alpha gamma delta gh:zed gh:abc");
        // Scores run 9, 5, 5, 1: beta stays ahead of gamma as on the page, although the direction
        // is descending.
        QTest::newRow("gem, highest first, ties keep their order")
            << "gemScore" << false << l("Alpha beta gamma delta gh:zed gh:abc");
        QTest::newRow("name ignores case, repositories sorted below")
            << "name" << true << l("Alpha beta delta gamma gh:abc gh:zed");
        // Descending turns the order round inside each group, zed before abc, but does not lift
        // the repositories above the projects.
        QTest::newRow("name descending keeps repositories below")
            << "name" << false << l("gamma delta beta Alpha gh:zed gh:abc");
        QTest::newRow("favourite, absent as 0") << "favorite" << false << l("gamma Alpha beta delta gh:zed gh:abc");
        // Ages compared are 100, 30, 3 and 1. With its scan value of 7, gamma would land behind
        // Alpha. Repositories are ordered by their own ages, 40 before 2.
        QTest::newRow("stale days: the steering row's live value wins")
            << "staleDays" << false << l("gamma Alpha beta delta gh:abc gh:zed");
        QTest::newRow("stage in the order discovered, rated, deep")
            << "tier" << true << l("Alpha gamma delta beta gh:zed gh:abc");
        QTest::newRow("AI note, absent as empty") << "ainote" << true << l("beta Alpha delta gamma gh:zed gh:abc");
        QTest::newRow("commit message") << "commit" << true << l("beta Alpha gamma delta gh:zed gh:abc");
    }

    void sortRows()
    {
        QFETCH(QString, key);
        QFETCH(bool, ascending);
        QFETCH(QStringList, expected);
        std::vector<TableRow> rows = sortScene();
        std::optional<TableSort> sort;
        // An empty key leaves the sort unset, and the rows must come back untouched. Any other key
        // in the table has to be one that keyFromText knows, since its result is dereferenced
        // unchecked.
        if (!key.isEmpty())
            sort = TableSort{*TableColumns::keyFromText(key), ascending};
        TableSorting::sortRows(rows, sort, sortLookups());
        QCOMPARE(rowNames(rows), expected);
    }

    // Ascending, what needs a decision comes first: the bands of the steering rank.
    void proposalOrderPutsOpenQuestionsFirst()
    {
        // One steering row per band. "none" is left out here on purpose of the lookup: its project
        // exists below but has no steering row, and it must sink from first place to last.
        const std::vector<SteeringItem> steering{
            steeringFor(u"decided"_qs, Row(QString()).decided(decision(Verdict::Weiter))),
            steeringFor(u"clearStop"_qs, Row(QString(), Verdict::Stopp, Confidence::Klar)),
            steeringFor(u"openPark"_qs, Row(QString(), Verdict::Park, Confidence::Offen)),
            steeringFor(u"likely"_qs, Row(QString(), Verdict::Weiter, Confidence::Wahrscheinlich)),
            steeringFor(u"duePark"_qs, Row(QString(), Verdict::Weiter, Confidence::Klar).dueParked()),
            steeringFor(u"frozenDue"_qs, Row(QString(), Verdict::Weiter, Confidence::Klar).dueParked().frozen()),
            steeringFor(u"openGo"_qs, Row(QString(), Verdict::Weiter, Confidence::Offen)),
        };
        std::vector<TableRow> rows;
        for (const char* name :
             {"none", "decided", "clearStop", "openPark", "likely", "duePark", "frozenDue", "openGo"})
            rows.push_back(TableRow::local(Project(QString::fromUtf8(name))));
        const TableLookups lookups = sortLookups(steering);
        // The indexes follow the name list above, 5 for duePark and 6 for frozenDue, so the ranks
        // have to be read before sortRows moves the rows. Freezing shifts the same due park from 1
        // to 31, behind the decided project.
        QCOMPARE(TableSorting::steerRank(*rows[5].project(), lookups), 1);
        QCOMPARE(TableSorting::steerRank(*rows[6].project(), lookups), 31); // frozen: its park still counts
        TableSorting::sortRows(rows, TableSort{SortKey::Steering, true}, lookups);
        QCOMPARE(rowNames(rows),
                 QString::fromUtf8("openGo openPark duePark likely clearStop decided frozenDue none").split(u' '));
    }
};

TAVRIN_TEST(TableSortTest)
#include "TableSortTest.moc"
