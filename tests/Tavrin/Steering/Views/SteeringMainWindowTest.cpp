/*
 * Runs the steering lists inside the real main window and checks what reaches the sidebar badges,
 * the list column, the table filters and the store. SteeringShell joins the window fixture, the
 * steering store and the registered views; tests put projects in through the fixture, show a list
 * and then read the window back. Decisions are made by replacing a cached row, without a click.
 * Several effects arrive on a later turn of the event loop, so those checks wait with QTRY, while
 * plain comparisons mark what must already hold.
 */
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/MainWindow/Views/SidebarRow.h"
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/SteeringViews.h"
#include "Tavrin/Steering/Views/VerdictList.h"
#include "Tavrin/Steering/Views/VerdictListRows.h"
#include "Tavrin/Store/ProjectCache.h"
#include "common/Defaults.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <array>
#include <memory>
#include <numeric>

using namespace tavrin;
using test::ShellFixture;

namespace {

using Verdict = PortfolioDecision::Verdict;

// A project record with the user's decision.
WibbeltData decidedProject(Verdict verdict)
{
    WibbeltData record;
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.source = PortfolioDecision::Source::User;
    // A fixed time makes two records with the same verdict equal. The repeated decision in
    // aDecisionRedrawsOnlyItsOwnLine depends on that.
    decision.decidedAt = u"2026-12-01T10:00:00Z"_qs;
    record.decision = decision;
    return record;
}

// A window over a store with the steering slice and the steering views registered.
struct SteeringShell {
    // Comes before the steering reference, which is bound to a slice attached to this fixture's
    // store.
    ShellFixture fixture{ShellFixture::Features::None};
    SteeringStore& steering = fixture.store().attach<SteeringStore>();

    SteeringShell() { registerSteeringViews(fixture.registry()); }

    // The project's row put back into the store with `verdict` decided, as a decision lands.
    void decide(const QUuid& id, Verdict verdict)
    {
        const auto& rows = fixture.store().state().cachedFolders;
        // The project must have been added before, since the search result is dereferenced at
        // once. The row is copied because the state is read-only here; the changed copy goes back
        // through the cache.
        FolderCache row = *std::find_if(rows.begin(), rows.end(), [&id](const FolderCache& r) { return r.id == id; });
        row.data = decidedProject(verdict);
        fixture.store().cache().replaceRow(std::move(row));
    }
};

// Counts the model's signals by kind: only dataChanged may come of a decision.
struct ModelSignals {
    // Counting begins with construction, so build this after the setup whose signals should not
    // count.
    explicit ModelSignals(const QAbstractItemModel& model)
        : changed(&model, &QAbstractItemModel::dataChanged),
          others{std::make_unique<QSignalSpy>(&model, &QAbstractItemModel::modelReset),
                 std::make_unique<QSignalSpy>(&model, &QAbstractItemModel::layoutChanged),
                 std::make_unique<QSignalSpy>(&model, &QAbstractItemModel::rowsMoved),
                 std::make_unique<QSignalSpy>(&model, &QAbstractItemModel::rowsInserted),
                 std::make_unique<QSignalSpy>(&model, &QAbstractItemModel::rowsRemoved)}
    {
    }
    qsizetype structural() const
    {
        return std::accumulate(others.begin(), others.end(), qsizetype(0),
                               [](qsizetype sum, const auto& spy) { return sum + spy->count(); });
    }
    QSignalSpy changed;
    // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved into
    // the array.
    std::array<std::unique_ptr<QSignalSpy>, 5> others;
};

} // namespace

// The steering lists as the main window shows them: rows, badges, subtitles, table actions and
// the agents' activity read at each showing.
class SteeringMainWindowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Removes a sidebar value kept outside the store, so no test starts from what an earlier one
    // left there.
    void init() { ViewState::domain().remove(u"sidebar.toggled"_qs); }

    void theListsStandInTheSteeringGroup()
    {
        SteeringShell shell;
        shell.fixture.addProject(QUuid::createUuid(), u"alpha"_qs, decidedProject(Verdict::Park));
        MainWindow::show(MainList::Park);
        Sidebar& sidebar = MainWindow::window()->sidebar();
        QCOMPARE(sidebar.rowTitles(u"Steering"_qs),
                 QStringList({u"Continuing"_qs, u"Parked"_qs, u"Stopped"_qs, u"Undecided"_qs, u"All"_qs}));
        QCOMPARE(sidebar.row(MainList::Park)->trailing(), u"1"_qs);
        auto* list = qobject_cast<VerdictList*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(list);
        QVERIFY(list->texts().contains(u"alpha"_qs));

        // A new project reaches the same list and the badge.
        shell.fixture.addProject(QUuid::createUuid(), u"beta"_qs, decidedProject(Verdict::Park));
        // The window is already showing, so the new project has to arrive by itself; the check
        // waits for that.
        QTRY_VERIFY(list->texts().contains(u"beta"_qs));
        // The same widget must still be there: the list takes in the new row without being built
        // again, and the pointer from above stays the one on show.
        QCOMPARE(MainWindow::window()->listColumn().listWidget(), list);
        QTRY_COMPARE(sidebar.row(MainList::Park)->trailing(), u"2"_qs);
    }

    void tableActionsOpenTheTableWithTheirFilters_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<QString>("search");
        QTest::addColumn<SteeringFilter>("steering");
        QTest::addColumn<QString>("tableSearch");
        QTest::newRow("continuing") << MainList::Weiter << u""_qs << SteeringFilter::Aktiv << u""_qs;
        // Parked and stopped open the table with the same steering filter, Entschieden; the search
        // word "Park" or "Stop" tells them apart.
        QTest::newRow("parked") << MainList::Park << u""_qs << SteeringFilter::Entschieden << u"Park"_qs;
        QTest::newRow("stopped") << MainList::Stopp << u""_qs << SteeringFilter::Entschieden << u"Stop"_qs;
        // All Projects sets no steering filter and passes the main search on, so "kit" arrives as
        // the table's own search.
        QTest::newRow("all carries the search") << MainList::Alle << u"kit"_qs << SteeringFilter::None << u"kit"_qs;
    }
    void tableActionsOpenTheTableWithTheirFilters()
    {
        QFETCH(MainList, list);
        QFETCH(QString, search);
        QFETCH(SteeringFilter, steering);
        QFETCH(QString, tableSearch);
        SteeringShell shell;
        WibbeltStore& store = shell.fixture.store();
        // Set before the list is shown, because a search entered later moves the window to All
        // Projects, as the badges test checks.
        store.set(&StoreState::mainSearch, search);
        MainWindow::show(list);
        ListColumn& column = MainWindow::window()->listColumn();
        QCOMPARE(column.actionLabels(), QStringList{u"Table"_qs});
        QVERIFY(column.trigger(u"Table"_qs));
        QCOMPARE(store.state().mainTable.steering, steering);
        QCOMPARE(store.state().mainTable.search, tableSearch);
        QCOMPARE(store.state().mainTable.source, SourceFilter::Local);
        // The table's separate verdict filter stays empty, even for parked and stopped, where the
        // search does the narrowing.
        QVERIFY(!store.state().mainTable.verdict);
        QCOMPARE(store.state().mainSelection, std::optional(u"table"_qs));
        QVERIFY(MainWindow::window()->isWide());
    }

    void stoppedProjectsReadyToArchiveOpenTheArchiveSlice()
    {
        SteeringShell shell;
        WibbeltStore& store = shell.fixture.store();
        shell.fixture.addProject(QUuid::createUuid(), u"alpha"_qs, decidedProject(Verdict::Stopp));
        shell.fixture.addProject(QUuid::createUuid(), u"beta"_qs);
        MainWindow::show(MainList::Stopp);
        ListColumn& column = MainWindow::window()->listColumn();
        // Beta is undecided, so the count is 1 for alpha alone. With a stopped project ready, the
        // archive action takes the place of "Table", which the empty stopped list offers in the
        // test above.
        QCOMPARE(column.actionLabels(), QStringList{u"Archive 1…"_qs});
        QVERIFY(column.trigger(u"Archive 1…"_qs));
        QCOMPARE(store.state().mainTable.steering, SteeringFilter::Archivieren);
        QCOMPARE(store.state().mainTable.search, QString());
        QCOMPARE(store.state().mainSelection, std::optional(u"table"_qs));
    }

    // The badges and subtitles read the steering rows, the limit of active projects and the
    // search, and follow them as they change.
    void badgesAndSubtitlesFollowTheRowsTheLimitAndTheSearch()
    {
        SteeringShell shell;
        WibbeltStore& store = shell.fixture.store();
        // Three continuing projects meet a limit of 3: exactly at the limit, which the fourth one
        // then passes.
        store.changeConfig([](WibbeltConfig& config) { config.maxActiveProjects = 3; });
        for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs})
            shell.fixture.addProject(QUuid::createUuid(), name, decidedProject(Verdict::Weiter));
        shell.fixture.addProject(QUuid::createUuid(), u"blog"_qs);
        MainWindow::show(MainList::Weiter);
        Sidebar& sidebar = MainWindow::window()->sidebar();
        ListColumn& column = MainWindow::window()->listColumn();
        QCOMPARE(sidebar.row(MainList::Weiter)->trailing(), u"3"_qs);
        QCOMPARE(column.subtitle(), u"What you want to go on with — at most 3."_qs);
        QCOMPARE(column.hint(), QString()); // the table action stands in its place

        // A fourth continuing project goes over the limit; a lower limit reads anew.
        shell.fixture.addProject(QUuid::createUuid(), u"d"_qs, decidedProject(Verdict::Weiter));
        QTRY_COMPARE(sidebar.row(MainList::Weiter)->trailing(), u"4"_qs);
        // The flag marks a count over the limit: 4 against 3 sets it.
        QCOMPARE(MainWindow::window()->texts().hint(MainList::Weiter), std::optional(SidebarHint{u"4"_qs, true}));
        store.changeConfig([](WibbeltConfig& config) { config.maxActiveProjects = 5; });
        // The count stays 4, but against the new limit of 5 the flag is cleared, so the hint has
        // to follow the config as well as the rows.
        QTRY_COMPARE(MainWindow::window()->texts().hint(MainList::Weiter), std::optional(SidebarHint{u"4"_qs, false}));
        QCOMPARE(column.subtitle(), u"What you want to go on with — at most 5."_qs);

        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Five rows: a, b, c and d continuing, and the undecided blog.
        QCOMPARE(shell.fixture.registry().lists().rowCount(MainList::Alle, now), qsizetype(5));
        store.set(&StoreState::mainSearch, u"blog"_qs);
        QCOMPARE(store.state().mainList, MainList::Alle); // the search shows all projects
        QTRY_COMPARE(column.subtitle(), u"Search: “blog” — in names, descriptions, READMEs and verdicts."_qs);
        QCOMPARE(shell.fixture.registry().lists().rowCount(MainList::Alle, now), qsizetype(1));
        // The badge ignores the search: the list is down to one row, yet the sidebar still counts
        // all 5 projects.
        QCOMPARE(sidebar.row(MainList::Alle)->trailing(), u"5"_qs);
    }

    // One decision on All Projects changes that one line in place: the selection, the current
    // row and the other lines stay as they are.
    void aDecisionRedrawsOnlyItsOwnLine()
    {
        SteeringShell shell;
        WibbeltStore& store = shell.fixture.store();
        const QUuid alpha = QUuid::createUuid(), beta = QUuid::createUuid(), gamma = QUuid::createUuid();
        shell.fixture.addProject(alpha, u"alpha"_qs);
        shell.fixture.addProject(beta, u"beta"_qs);
        shell.fixture.addProject(gamma, u"gamma"_qs);
        MainWindow::show(MainList::Alle);
        auto* list = qobject_cast<VerdictList*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(list);
        store.setMainSelection(MainRoute::ofProject(gamma));
        // Waits until the list has taken the selection, so that nothing from it is still on its
        // way when the spies start.
        QTRY_COMPARE(list->selectedRoute(), std::optional(MainRoute::ofProject(gamma)));
        const QStringList before = list->texts();

        const ModelSignals model(list->rows());
        shell.decide(beta, Verdict::Park);
        const QModelIndex line = list->rows().indexOfKey(VerdictListRows::keyOf(beta));
        // Compared without waiting: the model must have spoken by the time decide returns, and
        // exactly once.
        QCOMPARE(model.changed.count(), 1);
        // The first two arguments of dataChanged are the corners of the changed range. Both being
        // beta's index means a range of one line.
        QCOMPARE(model.changed.at(0).at(0).value<QModelIndex>(), line);
        QCOMPARE(model.changed.at(0).at(1).value<QModelIndex>(), line);
        // A reset, a new layout or moved, inserted or removed rows could cost the view its
        // selection or scroll position, so none may occur.
        QCOMPARE(model.structural(), 0);
        QCOMPARE(list->rows().rowAt(line.row()).mark, std::optional(VerdictLook::mark(Verdict::Park)));
        QCOMPARE(list->selectedRoute(), std::optional(MainRoute::ofProject(gamma)));
        QCOMPARE(list->currentIndex(), list->rows().indexOfRoute(MainRoute::ofProject(gamma)));
        QCOMPARE(list->texts().size(), before.size());
        QCOMPARE(list->texts().at(0), before.at(0)); // alpha's line untouched

        // The same row replaced again as it is tells nothing.
        shell.decide(beta, Verdict::Park);
        // Still 1, the signal from the first decision: an equal row put in again must not cause a
        // redraw.
        QCOMPARE(model.changed.count(), 1);
    }

    // The steering badges after each decision of a sequence, as "weiter park stopp undecided all".
    void badgesFollowASequenceOfDecisions_data()
    {
        QTest::addColumn<QList<int>>("verdicts"); // per project a, b, c, d in turn: the verdict decided
        QTest::addColumn<QStringList>("badges");
        // The verdicts travel as int, which QTest can carry in a list without registering the
        // enum; the test casts them back.
        const int park = int(Verdict::Park), stop = int(Verdict::Stopp), go = int(Verdict::Weiter);
        // Project a is parked and b, c and d stay undecided, which gives 1, 3 and 4 in all. A
        // count of zero shows as an empty badge, not as "0".
        QTest::newRow("one park") << QList<int>{park} << QStringList{"", "1", "", "3", "4"};
        QTest::newRow("park, stop, continue") << QList<int>{park, stop, go} << QStringList{"1", "1", "1", "1", "4"};
        // a and b continue, c is parked and d stopped, so the undecided badge becomes empty.
        QTest::newRow("every project decided") << QList<int>{go, go, park, stop} << QStringList{"2", "1", "1", "", "4"};
        QTest::newRow("a project decided twice") // a: park, then a again (the fifth decision goes to a)
            << QList<int>{park, stop, stop, stop, go} << QStringList{"1", "", "3", "", "4"};
    }
    void badgesFollowASequenceOfDecisions()
    {
        QFETCH(QList<int>, verdicts);
        QFETCH(QStringList, badges);
        SteeringShell shell;
        std::vector<QUuid> ids;
        for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}) {
            ids.push_back(QUuid::createUuid());
            shell.fixture.addProject(ids.back(), name);
        }
        MainWindow::show(MainList::Alle);
        for (qsizetype i = 0; i < verdicts.size(); ++i) {
            // The index wraps around the four projects: the fifth decision has i = 4, and 4 % 4 =
            // 0 is project a again. It moves a from parked to continuing instead of counting it
            // twice.
            shell.decide(ids[size_t(i) % ids.size()], Verdict(verdicts.at(i)));
            QCoreApplication::processEvents(); // the badges are read once per turn of the event loop
        }
        Sidebar& sidebar = MainWindow::window()->sidebar();
        // The order must match the badge strings in the data rows, since the two lists are
        // compared position by position.
        const std::array lists{MainList::Weiter, MainList::Park, MainList::Stopp, MainList::Unentschieden,
                               MainList::Alle};
        const auto shown = [&] {
            // Reads the sidebar on each call, so QTRY_COMPARE sees fresh labels at every attempt.
            QStringList texts;
            for (MainList list : lists)
                texts << sidebar.row(list)->trailing();
            return texts;
        };
        QTRY_COMPARE(shown(), badges);
    }

    // Each showing of the window reads the agents' activity anew.
    void showingTheWindowReadsTheAgentsActivity()
    {
        SteeringShell shell;
        shell.steering.sources().setActivityRoot(QDir::home().filePath(QStringLiteral("sessions")));
        MainWindowStore& window = shell.fixture.store().attach<MainWindowStore>();
        // The refresh has to be connected before it is asked for: this is the link from the window
        // store to the steering's sources.
        shell.fixture.registry().steps().connectRefresh(window);
        // Attaching and connecting alone must load nothing, so the load seen below can only come
        // from the refresh.
        QVERIFY(!shell.steering.sources().inputs().claudeActivityLoaded);
        window.refreshMainWindow();
        QTRY_VERIFY(shell.steering.sources().inputs().claudeActivityLoaded);
    }
};

TAVRIN_TEST(SteeringMainWindowTest)
#include "SteeringMainWindowTest.moc"
