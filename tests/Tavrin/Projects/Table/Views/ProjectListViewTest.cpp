/*
 * Drives the project table through real widgets over a store filled with four invented projects:
 * typing, header clicks, store requests and row actions go in, and the rows, texts and selection
 * that come out are compared. The small helpers above the class build the projects, read the shown
 * names back and click a header. Tests that look at offers or take pictures first let the list's
 * queued calls run, because part of the view catches up only on a later turn of the event loop.
 * Rows are looked up by name or id, since their place depends on rank and sort.
 */
#include "Tavrin/Projects/Views/ProjectListView.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Projects/Views/AiSearchBar.h"
#include "Tavrin/Projects/Views/ProjectListEmptyState.h"
#include "Tavrin/Projects/Views/ProjectListLegend.h"
#include "Tavrin/Projects/Views/ProjectListToolbar.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "Tavrin/Projects/Views/ProjectTablePage.h"
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/Tavrin/Steering/SteeringScene.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;

namespace {

// Returns a function that fills one project's data later, once the fixture calls it. A project
// with stale 100 gets a last commit 100 days before noon on 2025-03-01, that is on 2024-11-21.
std::function<void(WibbeltData&)> listRecord(qint64 stale, qint64 gem, std::optional<PortfolioDecision> decided = {})
{
    // The lambda must capture by value: it outlives this call, so references to the parameters
    // would dangle.
    return [=](WibbeltData& d) {
        d.git.lastCommitMessage = QStringLiteral("Work in progress");
        d.git.lastCommitDate = PortfolioDecision::iso(at("2025-03-01T12:00:00Z").addDays(-stale));
        d.git.totalCommits = 30;
        d.scoring.overallGemScore = gem;
        d.decision = decided;
    };
}

std::vector<FolderCache> portfolioRows()
{
    // The four scores differ (80, 40, 60, 20), so a sort by score has exactly one right answer,
    // and that answer is not the alphabetical order. Two projects carry a decision and two do not,
    // which is what the decided slice is checked against.
    return {folder(QStringLiteral("atlas"), listRecord(2, 80)),
            folder(QStringLiteral("beacon"), listRecord(100, 40, decision(Verdict::Park))),
            folder(QStringLiteral("comet-shop"), listRecord(10, 60)),
            folder(QStringLiteral("dusk"), listRecord(400, 20, decision(Verdict::Stopp)))};
}

QStringList tableNames(const ProjectTableView& table)
{
    // Reads the rows from the table's model in the order they are shown, so the result reflects
    // both the filter and the sort.
    QStringList names;
    for (int row = 0; row < table.tableModel().size(); ++row)
        names << table.tableModel().rowAt(row).name();
    return names;
}

void clickHeader(ProjectTableView& table, TableColumn column)
{
    QHeaderView* header = table.horizontalHeader();
    // Takes the middle of the section in viewport coordinates, which already account for
    // scrolling: a section starting at 200 and 80 wide is clicked at 240. Near a border the header
    // could take the press for a resize instead of a sort.
    const int x = header->sectionViewportPosition(int(column)) + header->sectionSize(int(column)) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace

class ProjectListViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A search typed into the box, a slice asked for by another feature and a sort by a header
    // click each give the expected rows.
    void searchSliceAndSortGiveTheExpectedRows()
    {
        SteeringScene scene(portfolioRows());
        ProjectTablePage page(scene.store());
        page.resize(1440, 900);
        page.show();
        ProjectListView* list = page.list();
        QVERIFY(list);
        // The store ranks by priority; the table shows that order until a header is clicked.
        const QStringList ranked = tableNames(list->table());
        // Compared as sets: the test needs all four projects to be there but makes no claim about
        // the rank order.
        QCOMPARE(QSet<QString>(ranked.begin(), ranked.end()),
                 QSet<QString>({u"atlas"_qs, u"beacon"_qs, u"comet-shop"_qs, u"dusk"_qs}));

        // Typed without the hyphen and still expected to find comet-shop. keyClicks sends one key
        // after the other, so the list goes through nine searches before the rows are read.
        QTest::keyClicks(&list->toolbar().searchField(), u"cometshop"_qs);
        QCOMPARE(tableNames(list->table()), QStringList({u"comet-shop"_qs}));
        // Each keystroke left the AI bar with one offer, not one per keystroke.
        QVERIFY(test::handleQueuedCalls(list));
        QCOMPARE(list->aiBar().texts(), QStringList({u"Not there?"_qs, u"Search with AI"_qs}));
        list->toolbar().searchField().clear();
        // Clearing the field brings back all four rows, which the score sorts below depend on.
        QCOMPARE(list->table().tableModel().size(), 4);

        clickHeader(list->table(), TableColumn::Score); // first click: highest first
        // Scores 80, 60, 40, 20 in that order; the second click on the same header turns it round
        // to 20, 40, 60, 80.
        QCOMPARE(tableNames(list->table()), QStringList({u"atlas"_qs, u"comet-shop"_qs, u"beacon"_qs, u"dusk"_qs}));
        clickHeader(list->table(), TableColumn::Score);
        QCOMPARE(tableNames(list->table()), QStringList({u"dusk"_qs, u"beacon"_qs, u"comet-shop"_qs, u"atlas"_qs}));
        QVERIFY(test::handleQueuedCalls(list)); // the bars' new strips show on the next turn of the event loop
        QVERIFY(!screenshot(page, u"ProjectTable-sorted-1440x900"_qs, QSize(1440, 900)).isNull());

        // Another feature opens the table on the decided slice: the list is built anew, unsorted.
        MainTableRequest request;
        request.steering = SteeringFilter::Entschieden;
        // Setting the request in the store is enough to make the page replace its list. From here
        // on the test asks page.list() again, and the old pointer serves only for the comparison
        // of addresses.
        scene.store().set(&StoreState::mainTable, request);
        QVERIFY(page.list() != list);
        const QStringList decided = tableNames(page.list()->table());
        // These two are the rows built with a verdict, Park and Stopp; both kinds count as decided
        // here.
        QCOMPARE(QSet<QString>(decided.begin(), decided.end()), QSet<QString>({u"beacon"_qs, u"dusk"_qs}));
        // The old list was sorted by score; the new one must not take that sort over.
        QVERIFY(!page.list()->table().tableModel().sort().has_value());
        // The decided slice shows two of the four projects the sidebar's All counts.
        QCOMPARE(page.list()->toolbar().countText(), u"2 of 4 local"_qs);
        // The same request again keeps the list as it is.
        ProjectListView* rebuilt = page.list();
        scene.store().set(&StoreState::mainTable, request);
        // Comparing the address shows that an equal request builds nothing new, so whatever the
        // user did in the list since then would stay.
        QCOMPARE(page.list(), rebuilt);
    }

    void anEmptySearchOffersTheAI()
    {
        SteeringScene scene(portfolioRows());
        // The config gets a watched folder before the list is built, so the view is created with
        // at least one entry there.
        scene.store().changeConfig([](WibbeltConfig& config) { config.watchedFolders.push_back({}); });
        MainTableRequest request;
        // The search comes in with the request instead of the keyboard, so the list is filtered
        // from the start. None of the four names matches the text.
        request.search = u"nothing like it"_qs;
        ProjectListView list(scene.store(), request);
        list.resize(1000, 600);
        list.show();
        QCOMPARE(list.table().tableModel().size(), 0);
        // isVisible() is true only when the parents are shown too, hence the list.show() above.
        QVERIFY(list.emptyState().isVisible());
        QCOMPARE(list.emptyState().title(), u"Nothing for “nothing like it”"_qs);
        QVERIFY(list.emptyState().aiButton()->isEnabled());
        QVERIFY(test::handleQueuedCalls(&list));
        QVERIFY(!screenshot(list, u"ProjectTable-empty-search"_qs, QSize(1000, 600)).isNull());
    }

    // What other features know of a project reaches its steering cell's detail.
    void hintsReachTheSteeringCell()
    {
        SteeringScene scene(portfolioRows());
        TableHints hints;
        // Both hints answer by the project's path and return nullopt for the other three projects,
        // so a text showing up in a wrong row can be told apart from a right one.
        hints.costHint = [](const QString& path) {
            return path.endsWith(u"/atlas"_qs) ? std::optional<QString>(u"Cloud services"_qs) : std::nullopt;
        };
        hints.goalLine = [](const QString& path) {
            return path.endsWith(u"/atlas"_qs) ? std::optional<QString>(u"Goal: ship · due today"_qs) : std::nullopt;
        };
        ProjectListView list(scene.store(), MainTableRequest{}, hints);
        const ProjectTableModel& model = list.table().tableModel();
        for (int row = 0; row < model.size(); ++row) {
            // The detail joins the cost hint and the goal line, in that order, with a dot before
            // each. Other rows may have a detail of their own, so for them only the absence of the
            // hint's text is checked.
            const QString detail = model.cell(row, int(TableColumn::Steering)).detail.text;
            if (model.rowAt(row).name() == u"atlas"_qs)
                QCOMPARE(detail, u"· Cloud services · Goal: ship · due today"_qs);
            else
                QVERIFY2(!detail.contains(u"Cloud"_qs), qPrintable(detail));
        }
    }

    void theLegendExplainsTheTable()
    {
        SteeringScene scene(portfolioRows());
        ProjectListView list(scene.store(), MainTableRequest{});
        list.show();
        list.toolbar().button(u"Legend"_qs)->click();
        // The legend opens as a window of its own, so it is searched among the application's
        // top-level widgets and not below the list. Hidden ones are passed over.
        auto* legend = [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<ProjectListLegend*>(top); found && found->isVisible())
                    return found;
            // The cast gives both returns the same type; with a bare nullptr the lambda's return
            // type could not be deduced.
            return static_cast<ProjectListLegend*>(nullptr);
        }();
        QVERIFY(legend);
        const QStringList texts = legend->texts();
        QVERIFY(texts.contains(u"The Three Stages"_qs));
        QVERIFY(texts.contains(u"Only on GitHub — not cloned"_qs));
        QVERIFY(texts.contains(u"Double-click opens the detail page. Sort by clicking the column headers."_qs));
        QVERIFY(!screenshot(*legend, u"ProjectTable-legend"_qs, legend->size()).isNull());
        legend->close();
    }

    // The tick of a row and the row actions' hooks reach the row that was clicked, by identity.
    void rowActionsFindTheirRow()
    {
        SteeringScene scene(portfolioRows());
        ProjectListView list(scene.store(), MainTableRequest{});
        // Finds the id behind the name, since row numbers can change with a refresh or a sort
        // while the id stays with the project. An empty id means the row was not there.
        const QString atlas = [&] {
            for (int row = 0; row < list.table().tableModel().size(); ++row)
                if (list.table().tableModel().rowAt(row).name() == u"atlas"_qs)
                    return list.table().tableModel().rowAt(row).id();
            return QString();
        }();
        QVERIFY(list.table().trigger(atlas, CellAction::ToggleSelect));
        // Waits, running the event loop, until the store holds the one selected id, so the test
        // does not depend on the change arriving within the call.
        QTRY_COMPARE(scene.store().state().selectedProjectIds.size(), 1);
        list.refresh();
        // The row is looked up again after the refresh; a number kept from before might point at
        // another project.
        const int row = list.table().tableModel().rowOfId(atlas);
        QVERIFY(list.table().tableModel().cell(row, int(TableColumn::Select)).checked);
        QCOMPARE(list.toolbar().countText(), u"4 local · 1 selected"_qs);
        // An id no row has is reported by a false return value, not by acting on some other row.
        QVERIFY(!list.table().trigger(u"gh-nobody/nothing"_qs, CellAction::RemoteOpen));

        QString opened;
        // The handler keeps a reference to opened, so it may run only while that variable lives.
        // The comparison below does not wait, so trigger must have called it by then.
        list.table().setActionHandler([&](const TableRow& r, CellAction) { opened = r.name(); });
        QVERIFY(list.table().trigger(atlas, CellAction::OpenFinder));
        QCOMPARE(opened, u"atlas"_qs);
    }

    // The rows grow with the text size of the window the table stands in.
    void aNewTextSizeResizesTheRows_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("large") << 1.15;
        QTest::newRow("extraLarge") << 1.3;
    }
    void aNewTextSizeResizesTheRows()
    {
        QFETCH(double, scale);
        QWidget window;
        // The window owns the table as its parent and deletes it, so there is no delete here.
        auto* table = new ProjectTableView(&window);
        const int standard = table->verticalHeader()->defaultSectionSize();
        Typography::apply(&window, scale);
        // The expected height is rounded to whole pixels: a standard of 24 at 1.15 gives 27.6, so
        // 28.
        QCOMPARE(table->verticalHeader()->defaultSectionSize(), qRound(standard * scale));
        Typography::apply(&window, 1.0);
        // Going back to 1.0 must give exactly the starting height. Scaling from the current,
        // already rounded height instead of the standard one could drift by a pixel.
        QCOMPARE(table->verticalHeader()->defaultSectionSize(), standard);
    }
};

// The test class is declared in a source file, so the moc output has to be included here, after
// the class is complete.
TAVRIN_TEST(ProjectListViewTest)
#include "ProjectListViewTest.moc"
