/*
 * Runs the main window offscreen, from its static entry points down to single rows and labels, and
 * compares what the widgets show with what the store holds. Every test makes a ShellFixture, which
 * supplies the store and the registry; lists, tools and readings of a test's own are registered
 * before MainWindow::show builds the window. After that, store changes must reach the widgets, and
 * clicks and keys must reach the store. Some updates wait for the event loop, so tests process
 * events before they count or compare. View state outlives a fixture and is cleared before each
 * test.
 */
#include "tests/support/shell/ShellFixture.h"

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/DetailEmptyState.h"
#include "Tavrin/MainWindow/Views/DetailStatusBar.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MacLine.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/MainWindow/Views/SidebarGroupHeader.h"
#include "Tavrin/MainWindow/Views/SidebarRow.h"
#include "Tavrin/MainWindow/Views/SidebarTile.h"
#include "Tavrin/Store/StoreLog.h"
#include "common/Defaults.h"
#include "common/PlatformText.h"
#include "common/ThreadHandOff.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/store/MailSwitch.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

using Step = std::function<void(WibbeltStore&)>;
// Lets a data row carry the function that brings the store to its starting point.
Q_DECLARE_METATYPE(Step)

namespace {

const QUuid project = QUuid::fromString(u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs);
// The same id as above in upper case, the spelling in which a project's route is written.
const QString projectRoute = u"0F8FAD5B-D9CB-469F-A165-70867728950E"_qs;

// Changes the store alone and opens no window, so a test can begin at a place before any window
// exists.
void navigate(WibbeltStore& store, MainList list, std::optional<QString> selection)
{
    store.set(&StoreState::mainList, list);
    store.setMainSelection(std::move(selection));
}

// The object name of what the window shows in place of a page: the detail column's page, the
// wide page, or "empty".
QString shownPage(const MainWindowView& window)
{
    // A window shows either a wide page or the detail column's page, so isWide() has to choose
    // whom to ask. A null page means that the empty state stands there.
    const QWidget* page = window.isWide() ? window.widePage() : window.detailColumn().page();
    return page ? page->objectName() : u"empty"_qs;
}

// Counts the widgets that get a parent anywhere in the application while it lives: a part of the
// window that is built anew shows up here.
class WidgetBirths final : public QObject {
public:
    // Counting begins with construction. Make the object only after the window has settled, or
    // widgets still being built are counted as well.
    WidgetBirths() { qApp->installEventFilter(this); }
    ~WidgetBirths() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(WidgetBirths)
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The application's filter sees what pool threads post (common/CallTarget.h) first.
        threadHandOff::acquired(event);
        // This event can arrive while the child is still being constructed, so its type is asked
        // through isWidgetType() and not by a cast to a widget class. A widget that merely moves
        // to a new parent counts too.
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWidgetType())
            ++m_count;
        // The base class answers false, so the event goes on to its receiver and counting changes
        // nothing in the window.
        return QObject::eventFilter(watched, event);
    }

private:
    int m_count = 0;
};

} // namespace

// The window's entry points, its columns and what the user does in the sidebar, offscreen.
class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test and every data row. Folded groups and the window frame
    // are kept outside the fixture, so without the removal one test's clicks would decide how the
    // next window opens.
    void init()
    {
        for (const QString& key : {u"sidebar.toggled"_qs, MainWindowView::frameKey()})
            ViewState::domain().remove(key);
    }

    // A row holds the starting state, the call under test, and then the list, selection, tab and
    // page that must result.
    void entryPointsSetTheNavigationAndShowThePage_data()
    {
        QTest::addColumn<Step>("before");
        QTest::addColumn<std::function<void()>>("entry");
        QTest::addColumn<MainList>("list");
        QTest::addColumn<std::optional<QString>>("selection");
        QTest::addColumn<ProjectTab>("tab");
        QTest::addColumn<QString>("page");
        using enum RouteKind;
        // A starting point with both a list and a selection set, so that a call which leaves
        // either alone can be told from one that clears it.
        const Step onAdvice = [](WibbeltStore& store) { navigate(store, MainList::Laeuft, u"advice"_qs); };
        const Step onProject = [](WibbeltStore& store) { navigate(store, MainList::Weiter, projectRoute); };
        const std::optional<QString> none;
        // Without a list the route is ignored too: mac:memory is passed, yet advice stays
        // selected. The window opens all the same.
        QTest::newRow("no list leaves the state")
            << onAdvice << std::function<void()>([] { MainWindow::show(std::nullopt, u"mac:memory"_qs); })
            << MainList::Laeuft << std::optional(u"advice"_qs) << ProjectTab::Overview
            << ShellFixture::pageName(Advice, {});
        // Leaving out the selection is not the same as keeping it: advice is dropped and the empty
        // state shows.
        QTest::newRow("a list without selection clears it")
            << onAdvice << std::function<void()>([] { MainWindow::show(MainList::Mac); }) << MainList::Mac << none
            << ProjectTab::Overview << u"empty"_qs;
        QTest::newRow("a list and a route")
            << onAdvice << std::function<void()>([] { MainWindow::show(MainList::Mac, u"mac:memory"_qs); })
            << MainList::Mac << std::optional(u"mac:memory"_qs) << ProjectTab::Overview
            << ShellFixture::pageName(Mac, u"memory"_qs);
        // The list stays Weiter, where the test began; only the tab moves, and the page's name
        // carries it.
        QTest::newRow("project on another tab")
            << onProject << std::function<void()>([] { MainWindow::showProject(project, ProjectTab::Launch); })
            << MainList::Weiter << std::optional(projectRoute) << ProjectTab::Launch
            << ShellFixture::pageName(Project, projectRoute, u"Launch"_qs);
        QTest::newRow("project asked on overview")
            << onProject << std::function<void()>([] { MainWindow::showProject(project, ProjectTab::Overview); })
            << MainList::Weiter << std::optional(projectRoute) << ProjectTab::Overview
            << ShellFixture::pageName(Project, projectRoute);
        // A tool changes the selection but not the list, so Laeuft stays behind the wide page.
        QTest::newRow("tool") << onAdvice << std::function<void()>([] { MainWindow::showTool(MainTool::Scan); })
                              << MainList::Laeuft << std::optional(u"tool:scan"_qs) << ProjectTab::Overview
                              << ShellFixture::pageName(Tool, u"scan"_qs);
        // Goals set both values: the list becomes Ziele, and the selection is the calendar's
        // route, a wide page.
        QTest::newRow("goals") << onAdvice << std::function<void()>([] { MainWindow::showGoals(); }) << MainList::Ziele
                               << std::optional(u"calendar"_qs) << ProjectTab::Overview
                               << ShellFixture::pageName(Calendar, {});
    }
    void entryPointsSetTheNavigationAndShowThePage()
    {
        QFETCH(Step, before);
        QFETCH(std::function<void()>, entry);
        QFETCH(MainList, list);
        QFETCH(std::optional<QString>, selection);
        QFETCH(ProjectTab, tab);
        QFETCH(QString, page);
        ShellFixture fixture;
        // The project rows need the project in the store; a route to an unknown id would end in
        // the empty state.
        fixture.addProject(project, u"alpha"_qs);
        before(fixture.store());
        // No window may exist yet, which proves that the entry point itself builds and shows one.
        // It also catches a window left over from the row before.
        QCOMPARE(MainWindow::window(), nullptr);
        entry();
        const StoreState& state = fixture.store().state();
        QCOMPARE(state.mainList, list);
        QCOMPARE(state.mainSelection, selection);
        QCOMPARE(state.mainTab, tab);
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(shownPage(*window), page);
        // A wide page hides the list column, so its title is compared only when the column is in
        // view.
        if (!window->isWide())
            QCOMPARE(window->listColumn().title(), PlatformText::shown(mainLists::title(list)));
    }

    // A page belongs to its route and tab. An unrelated store change must leave the same object in
    // place, while a new route or a new tab must replace it.
    void aNewRouteBuildsAFreshPageAndTheSameRouteKeepsIt()
    {
        ShellFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.addProject(project, u"alpha"_qs);
        MainWindow::show(MainList::Cloudflare, u"cf:zone:a"_qs);
        DetailColumn& detail = MainWindow::window()->detailColumn();
        // A QPointer becomes null when its widget is deleted, so the old page's end can be watched
        // without touching a dead object.
        QPointer<QWidget> first = detail.page();
        QVERIFY(first);
        // The store changes, but neither route nor tab does, so the very same page object is
        // expected.
        store.reportStatus(lcStore(), u"Something else changed"_qs);
        QCOMPARE(detail.page(), first.data());
        store.setMainSelection(u"cf:zone:b"_qs);
        // The old page leaves the window at once and is deleted once its event is over.
        QVERIFY(!first || first->window() != MainWindow::window());
        // Waits in the event loop, where the delayed deletion takes place.
        QTRY_VERIFY(!first);
        QCOMPARE(detail.page()->objectName(), ShellFixture::pageName(RouteKind::CloudflareZone, u"b"_qs));

        store.setMainSelection(projectRoute);
        QPointer<QWidget> overview = detail.page();
        // The route is unchanged here; the tab alone must bring a new page.
        store.set(&StoreState::mainTab, ProjectTab::Readme);
        QVERIFY(!overview || overview->window() != MainWindow::window());
        QTRY_VERIFY(!overview);
        QCOMPARE(detail.page()->objectName(), ShellFixture::pageName(RouteKind::Project, projectRoute, u"README"_qs));
        // The same project in lower case is the same project.
        store.setMainSelection(projectRoute.toLower());
        // README was the tab until now, yet the page expected for the lower-case route is the
        // Overview one. The page's name repeats the route as it was selected, not its upper-case
        // form.
        QCOMPARE(detail.page()->objectName(),
                 ShellFixture::pageName(RouteKind::Project, projectRoute.toLower(), u"Overview"_qs));
    }

    void routesThatNameNothingShowTheEmptyState_data()
    {
        QTest::addColumn<std::optional<QString>>("route");
        QTest::addColumn<bool>("watchFolder");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("no route") << std::optional<QString>() << true << u"bolt"_qs;
        QTest::newRow("empty text") << std::optional(u""_qs) << true << u"bolt"_qs;
        // MainRoute knows this text as the vocabulary, but no page is registered for that kind in
        // this fixture, so parsing alone does not fill the column.
        QTest::newRow("kind nobody registered") << std::optional(u"vocab"_qs) << true << u"bolt"_qs;
        // A well-formed id that is in no list of projects: the route parses, but there is no
        // project to show.
        QTest::newRow("removed project") << std::optional(u"11111111-2222-3333-4444-555555555555"_qs) << true
                                         << u"bolt"_qs;
        // A section the features did not register is the settings page's to refuse (MainFeaturesTest).
        QTest::newRow("settings without a section") << std::optional(u"settings:"_qs) << true << u"bolt"_qs;
        // The route is missing as in the first row; the watch folder alone makes the difference.
        QTest::newRow("blank without watch folder") << std::optional<QString>() << false << u""_qs;
    }
    void routesThatNameNothingShowTheEmptyState()
    {
        QFETCH(std::optional<QString>, route);
        QFETCH(bool, watchFolder);
        QFETCH(QString, symbol);
        ShellFixture fixture;
        fixture.setWatchFolder(watchFolder);
        MainWindow::show(MainList::Laeuft, route);
        DetailColumn& detail = MainWindow::window()->detailColumn();
        // The empty state is not a page: page() must be null while emptyState() is visible.
        QCOMPARE(detail.page(), nullptr);
        QVERIFY(detail.emptyState().isVisible());
        QCOMPARE(detail.emptyState().shownSymbol(), symbol);
    }

    void typingASearchJumpsToAll_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<std::optional<QString>>("selection");
        QTest::addColumn<MainList>("listAfter");
        QTest::addColumn<std::optional<QString>>("selectionAfter");
        const std::optional<QString> none;
        // A search looks through all projects, so typing leaves the current list and drops a
        // selection that belonged to it.
        QTest::newRow("from another list") << MainList::Heute << std::optional(u"advice"_qs) << MainList::Alle << none;
        QTest::newRow("a project of all stays")
            << MainList::Alle << std::optional(projectRoute) << MainList::Alle << std::optional(projectRoute);
        // The table is a wide page and would cover the list column, so it has to go even though
        // the list is already All.
        QTest::newRow("the table gives way") << MainList::Alle << std::optional(u"table"_qs) << MainList::Alle << none;
    }
    void typingASearchJumpsToAll()
    {
        QFETCH(MainList, list);
        QFETCH(std::optional<QString>, selection);
        QFETCH(MainList, listAfter);
        QFETCH(std::optional<QString>, selectionAfter);
        ShellFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.addProject(project, u"alpha"_qs);
        MainWindow::show(list, selection);
        QLineEdit& search = MainWindow::window()->sidebar().searchField();
        // Sends three separate key strokes. The jump may come with the first letter, and the other
        // two must still land in the field.
        QTest::keyClicks(&search, u"alp"_qs);
        QCOMPARE(store.state().mainSearch, u"alp"_qs);
        QCOMPARE(store.state().mainList, listAfter);
        QCOMPARE(store.state().mainSelection, selectionAfter);

        // Clearing the field switches nothing back.
        navigate(store, MainList::Mac, std::nullopt);
        // Takes the first tool button inside the sidebar for the one that clears the search.
        // Another one placed before it would make this lookup find the wrong button.
        auto* clear = MainWindow::window()->sidebar().findChild<QToolButton*>();
        QVERIFY(clear && clear->isVisible());
        clear->click();
        QCOMPARE(store.state().mainSearch, QString());
        QCOMPARE(search.text(), QString());
        QVERIFY(!clear->isVisible());
        // The window was moved to Mac while the search stood. Clearing it must leave that list and
        // not go back to the one before the search.
        QCOMPARE(store.state().mainList, MainList::Mac);
    }

    void foldingSurvivesARestart()
    {
        {
            // The block ends the first fixture before the second is made, so only what was saved
            // can carry the folding over.
            ShellFixture fixture;
            MainWindow::show();
            Sidebar& sidebar = MainWindow::window()->sidebar();
            // A click turns a group's state round: Steering starts open and closes, PARA starts
            // closed and opens.
            QTest::mouseClick(sidebar.groupHeader(u"Steering"_qs), Qt::LeftButton);
            QTest::mouseClick(sidebar.groupHeader(u"PARA"_qs), Qt::LeftButton);
            QVERIFY(!sidebar.groupHeader(u"Steering"_qs)->isOpen());
            QVERIFY(sidebar.groupHeader(u"PARA"_qs)->isOpen());
            QCOMPARE(sidebar.rowTitles(u"Steering"_qs), QStringList());
        }
        // Kept as the application's view state, apart from its settings, not in a settings file of
        // an unnamed organisation.
        QCOMPARE(ViewState::domain().value(u"sidebar.toggled"_qs).toString(), u"PARA|Steering"_qs);
        QVERIFY(Defaults::standard().value(u"sidebar.toggled"_qs).isUndefined());
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // QSettings uses a folder of this name when no organisation is set, so its presence would
        // show that something was saved by that way.
        QVERIFY(!QFileInfo::exists(config + u"/Unknown Organization"_qs));
        // A new store and window, as after a restart.
        ShellFixture fixture;
        MainWindow::show();
        Sidebar& sidebar = MainWindow::window()->sidebar();
        // Steering is closed and PARA open because of the saved clicks. The other four were not
        // touched and show their defaults.
        const std::vector<std::pair<QString, bool>> expected = {{u"Today"_qs, true},  {u"Steering"_qs, false},
                                                                {u"PARA"_qs, true},   {u"Clean Up"_qs, false},
                                                                {u"Cloud"_qs, false}, {u"Tools"_qs, false}};
        QCOMPARE(sidebar.groups(), expected);
        QCOMPARE(sidebar.rowTitles(u"PARA"_qs),
                 QStringList({u"Inbox"_qs, u"Projects"_qs, u"Areas"_qs, u"Resources"_qs, u"Archive"_qs}));
    }

    // The Mail group shows as the registration says, here after the mail switch; without one
    // the switch alone shows no group.
    void theMailGroupShowsAsTheRegistrationSays()
    {
        ShellFixture fixture;
        MainWindow::show();
        Sidebar& sidebar = MainWindow::window()->sidebar();
        // The switch is on, but nobody has told the registry when to show mail, so the group must
        // stay away.
        fixture.store().changeConfig([](WibbeltConfig& config) { test::switchMail(config, true); });
        QVERIFY(!sidebar.groupHeader(u"Mail"_qs));
        // Switched off again first; otherwise the registration below could show the group before
        // the next change is tested.
        fixture.store().changeConfig([](WibbeltConfig& config) { test::switchMail(config, false); });
        // Registered while the window is already open. The function is asked anew when the config
        // changes, so the group can come and go without a new window.
        fixture.registry().ports().setMailShown(
            [&fixture] { return test::mailSwitchedOn(fixture.store().state().config); });
        QVERIFY(!sidebar.groupHeader(u"Mail"_qs));
        QVERIFY(!sidebar.row(MainList::Mail));
        fixture.store().changeConfig([](WibbeltConfig& config) { test::switchMail(config, true); });
        QVERIFY(sidebar.groupHeader(u"Mail"_qs));
        QVERIFY(sidebar.groupHeader(u"Mail"_qs)->isOpen());
        // Index 5 is the place right after Cloud: Today, Steering, PARA, Clean Up and Cloud are 0
        // to 4, and Tools moves on to 6.
        QCOMPARE(sidebar.groups().at(5).first, u"Mail"_qs);
        QCOMPARE(sidebar.rowTitles(u"Mail"_qs), QStringList{u"Mail"_qs});
        fixture.store().changeConfig([](WibbeltConfig& config) { test::switchMail(config, false); });
        QVERIFY(!sidebar.groupHeader(u"Mail"_qs));
    }

    void sidebarRowsTilesAndToolsNavigate()
    {
        // Must be stored before the window is built. Tools is closed by default, so naming it as
        // toggled opens it and gives the test its rows.
        ViewState::store(u"sidebar.toggled"_qs, u"Tools"_qs);
        ShellFixture fixture;
        WibbeltStore& store = fixture.store();
        MainWindow::show(MainList::Heute, u"advice"_qs);
        Sidebar& sidebar = MainWindow::window()->sidebar();
        QCOMPARE(sidebar.rowTitles(u"Tools"_qs),
                 QStringList({u"Prompts"_qs, u"Chat"_qs, u"Idea Brain"_qs, u"Thought Map"_qs}));
        QCOMPARE(sidebar.row(MainList::Alle)->text(), u"All"_qs);
        QCOMPARE(sidebar.tile(MainList::Heute)->text(), u"Today"_qs);
        QVERIFY(sidebar.tile(MainList::Heute)->isSelected());

        // Choosing the page already shown still brings its list back.
        QTest::mouseClick(sidebar.tile(MainList::Heute), Qt::LeftButton);
        // The list was Heute before the click and still is. Only the advice selection goes, which
        // brings the list's own view back.
        QCOMPARE(store.state().mainSelection, std::nullopt);
        // A row in a group and a tile at the top share one selection: marking Park has to unmark
        // Heute.
        QTest::mouseClick(sidebar.row(MainList::Park), Qt::LeftButton);
        QCOMPARE(store.state().mainList, MainList::Park);
        QVERIFY(sidebar.row(MainList::Park)->isSelected());
        QVERIFY(!sidebar.tile(MainList::Heute)->isSelected());
        QCOMPARE(MainWindow::window()->listColumn().title(), u"Parked"_qs);

        // The Chat row opens the tool page full width.
        const auto chat = sidebar.findChildren<SidebarRow*>();
        // Chat is a tool and not a MainList, so row() cannot be asked for it; the row is found by
        // its text.
        const auto found = std::ranges::find_if(chat, [](SidebarRow* row) { return row->text() == u"Chat"; });
        QVERIFY(found != chat.end());
        QTest::mouseClick(*found, Qt::LeftButton);
        QCOMPARE(store.state().mainSelection, std::optional(u"tool:chat"_qs));
        QVERIFY(MainWindow::window()->isWide());
        // A wide page takes the list column's place as well, so the column has to be hidden and
        // not merely narrowed.
        QVERIFY(!MainWindow::window()->listColumn().isVisible());

        // The machine line opens the machine's list and shows it chosen.
        QTest::mouseClick(&sidebar.macLine(), Qt::LeftButton);
        QCOMPARE(store.state().mainList, MainList::Mac);
        // The tool's selection is cleared too; otherwise the Chat page would stay over the
        // machine's list.
        QCOMPARE(store.state().mainSelection, std::nullopt);
        QVERIFY(sidebar.macLine().isSelected());

        // Ctrl+, selects the settings page from anywhere in the window.
        QCOMPARE(sidebar.row(MainList::Einstellungen)->trailing(), u"Ctrl+,"_qs);
        // Qt delivers shortcuts only in the active window, so the key must wait for activation.
        QVERIFY(QTest::qWaitForWindowActive(MainWindow::window()));
        QTest::keyClick(MainWindow::window(), Qt::Key_Comma, Qt::ControlModifier);
        QCOMPARE(store.state().mainList, MainList::Einstellungen);
        QCOMPARE(store.state().mainSelection, std::nullopt);
        QVERIFY(!MainWindow::window()->isWide());
    }

    // The machine line reads what the features tell of the machine: free storage and both
    // agents' limits after the badge, and follows when they change.
    void theMachineLineReadsTheFeaturesReadings()
    {
        ShellFixture fixture;
        using ClaudeUsage::Window;
        std::optional<QString> free;
        // The function fills in the readings each time the line is read. The empty watch in the
        // last argument names no signal, which is why the test calls refresh() itself.
        fixture.registry().lists().addMachineReading(
            [&free](listBadges::MachineReadings& readings) {
                readings.worstDiskFree = free;
                // Two windows are given, 12 and 41.5 percent. The line shows the higher one,
                // rounded: 42%. For Codex, 7.4 becomes 7%.
                readings.claudeLimits = ClaudeUsage::Limits{
                    {{Window::fiveHour, 12, {}, {}}, {Window::sevenDay, 41.5, {}, {}}}};
                readings.codexLimits = ClaudeUsage::Limits{{{Window::fiveHour, 7.4, {}, {}}}};
            },
            {});
        MainWindow::show(MainList::Heute);
        MacLine& line = MainWindow::window()->sidebar().macLine();
        line.refresh();
        // Only the end is compared; the badge in front is not this test's concern.
        QVERIFY2(line.text().endsWith(u" · Claude 42% · Codex 7%"_qs), qPrintable(line.text()));
        // A missing reading leaves its part out altogether, with no placeholder between the dots.
        QVERIFY(!line.text().contains(u"free"_qs));
        free = u"41.2 GB"_qs;
        line.refresh();
        QVERIFY2(line.text().endsWith(u" · 41.2 GB free · Claude 42% · Codex 7%"_qs), qPrintable(line.text()));
    }

    // A reading the machine list watches moves the machine line, though the list's badge stays.
    void theMachineLineFollowsAReadingUnderAnUnchangedBadge()
    {
        // Starts without features, so the badge and the reading both come from this test.
        ShellFixture fixture(ShellFixture::Features::None);
        WibbeltStore& store = fixture.store();
        MainListEntry machine{.section = SidebarSection::Today};
        // The badge is always 1. A line that waited for a changed badge would never pick up the
        // new reading.
        machine.text = [](const QDateTime&) { return ListText{SidebarHint{u"1"_qs, false}, std::nullopt}; };
        fixture.registry().lists().add(MainList::Mac, std::move(machine));
        fixture.registry().lists().addMachineReading(
            [&store](listBadges::MachineReadings& readings) {
                // Borrows a number from the config as free storage, because the test can change it
                // at will: 3 reads as 3 GB.
                readings.worstDiskFree = QString::number(store.state().config.maxActiveProjects) + u" GB"_qs;
            },
            ListWatch().store(StoreAspect::Config));
        MainWindow::show(MainList::Heute);
        MacLine& line = MainWindow::window()->sidebar().macLine();
        store.changeConfig([](WibbeltConfig& config) { config.maxActiveProjects = 3; });
        QTRY_VERIFY2(line.text().contains(u"3 GB free"_qs), qPrintable(line.text()));
        // A second change shows that the line goes on listening after its first update.
        store.changeConfig([](WibbeltConfig& config) { config.maxActiveProjects = 8; });
        QTRY_VERIFY2(line.text().contains(u"8 GB free"_qs), qPrintable(line.text()));
    }

    // The header has room for a badge or for actions, and the actions win. Heute has none and
    // shows its 3; Weiter offers Table and shows no hint.
    void theHintStandsOnlyWhereNoActionIs()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        for (MainList list : {MainList::Heute, MainList::Weiter, MainList::Park}) {
            MainListEntry entry;
            // Weiter and Park go into the Steering group, whose summary is read at the end.
            if (list != MainList::Heute)
                entry.section = SidebarSection::Steering;
            // The list is captured by value, since the function is called long after this turn of
            // the loop is over.
            entry.text = [list](const QDateTime&) {
                return ListText{SidebarHint{u"3"_qs, true}, u"Live "_qs + mainLists::rawValue(list)};
            };
            if (list == MainList::Weiter) {
                entry.headerActions = [] { return std::vector<HeaderAction>{{u"Table"_qs, [] {}}}; };
                entry.widget = [] {
                    auto* widget = new QLabel(u"Rows"_qs);
                    widget->setObjectName(u"weiter"_qs);
                    return widget;
                };
            }
            fixture.registry().lists().add(list, std::move(entry));
        }
        MainWindow::show(MainList::Heute);
        ListColumn& column = MainWindow::window()->listColumn();
        QCOMPARE(column.hint(), u"3"_qs);
        QCOMPARE(column.subtitle(), u"Live heute"_qs);
        MainWindow::show(MainList::Weiter);
        // Weiter does have a badge, the same 3 as the others; the header hides it because of the
        // Table action.
        QCOMPARE(column.hint(), QString());
        QCOMPARE(column.actionLabels(), QStringList{u"Table"_qs});
        QVERIFY(column.listWidget());
        QCOMPARE(column.listWidget()->objectName(), u"weiter"_qs);
        // A list nobody registered: no badge, the catalogue's subtitle, no widget.
        MainWindow::show(MainList::OhneGit);
        QCOMPARE(column.hint(), QString());
        QCOMPARE(column.subtitle(), mainLists::subtitle(MainList::OhneGit));
        QCOMPARE(column.listWidget(), nullptr);
        // A closed group sums up the first two badges of its pages.
        QTest::mouseClick(MainWindow::window()->sidebar().groupHeader(u"Steering"_qs), Qt::LeftButton);
        // Weiter counts here with its badge although its column header hides it: the action
        // matters only to the header.
        QCOMPARE(MainWindow::window()->sidebar().groupHeader(u"Steering"_qs)->summary(), u"Continuing 3 · Parked 3"_qs);
    }

    // At every width the column may take, the title stands whole: beside its actions while both
    // fit with the row's spacing, else above them, wrapped when it is longer than the column.
    void theTitleStaysWholeBesideOrAboveItsActions_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::newRow("a short title") << MainList::Todos;
        QTest::newRow("a title of two lines in a narrow column") << MainList::Arbeit;
    }
    void theTitleStaysWholeBesideOrAboveItsActions()
    {
        QFETCH(MainList, list);
        ShellFixture fixture(ShellFixture::Features::None);
        WibbeltStore& store = fixture.store();
        MainListEntry entry{.section = SidebarSection::Today};
        entry.headerActions = [&store] {
            // Two actions with long labels make the row crowded, so narrow columns have to move
            // the title above them.
            return std::vector<HeaderAction>{
                HeaderAction::selecting(store, u"Calendar…"_qs, MainRoute::of(RouteKind::Calendar)),
                {u"New To-Do…"_qs, [] {}}};
        };
        fixture.registry().lists().add(list, std::move(entry));
        MainWindow::show(list);
        ListColumn& column = MainWindow::window()->listColumn();
        // The first KitLabel in the column is taken for the title; the text comparison below
        // confirms it.
        auto* label = column.findChild<KitLabel*>();
        QVERIFY(label);
        QCOMPARE(label->text(), mainLists::title(list));
        QStringList cut;
        // Goes pixel by pixel, because the width at which the title changes from beside to above
        // depends on the font and the labels. A few sample widths could miss the one where it is
        // cut.
        for (int width = column.minimumWidth(); width <= column.maximumWidth(); ++width) {
            column.resize(width, column.height());
            // Applies the layout for the new width at once. Otherwise the label would still have
            // its old geometry when it is measured.
            column.layout()->activate();
            if (test::screenChecks::pastItsLines(*label))
                cut << QString::number(width);
        }
        // The widths are collected first, so one failure shows the whole range that is cut.
        QVERIFY2(cut.isEmpty(), qPrintable(u"title cut at widths "_qs + cut.join(u", "_qs)));
    }

    // A list's badge and subtitle are read again when a signal its feature named fires, and
    // only then; the header actions with them.
    void badgesFollowTheSignalsTheirListWatches()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        WibbeltStore& store = fixture.store();
        // Shared between the test and the registered function, which counts each time the badge is
        // read.
        auto reads = std::make_shared<int>(0);
        MainListEntry entry{.section = SidebarSection::Today};
        entry.text = [&store, reads](const QDateTime&) {
            ++*reads;
            const qint64 most = store.state().config.maxActiveProjects;
            return ListText{SidebarHint{QString::number(most), false}, u"At most "_qs + QString::number(most)};
        };
        // The header also reads what the badge leaves out, the number of watched folders.
        entry.headerActions = [&store] {
            const WibbeltConfig& config = store.state().config;
            return std::vector<HeaderAction>{
                {QString::number(config.maxActiveProjects) + u'/' + QString::number(config.watchedFolders.size()),
                 [] {}}};
        };
        // Only config changes are watched; a status message belongs to another area and must cause
        // no read.
        entry.watch.store(StoreAspect::Config);
        fixture.registry().lists().add(MainList::Arbeit, std::move(entry));
        // Set before the window is built, so the first read already has to give 4.
        store.changeConfig([](WibbeltConfig& config) { config.maxActiveProjects = 4; });

        MainWindow::show(MainList::Arbeit);
        Sidebar& sidebar = MainWindow::window()->sidebar();
        ListColumn& column = MainWindow::window()->listColumn();
        QCOMPARE(sidebar.row(MainList::Arbeit)->trailing(), u"4"_qs);
        // How many reads building the window takes is left open; from here on only the difference
        // counts.
        const int shown = *reads;

        store.reportStatus(lcStore(), u"Something else"_qs); // an area the list does not watch
        // Gives a wrongly scheduled read the chance to run. Without it the next check would pass
        // even if one were waiting.
        QCoreApplication::processEvents();
        QCOMPARE(*reads, shown);
        store.changeConfig([](WibbeltConfig& config) { config.maxActiveProjects = 9; });
        QCOMPARE(*reads, shown); // read once at the end of this turn of the event loop
        QCoreApplication::processEvents();
        // One read has to serve the sidebar row and the column's subtitle together.
        QCOMPARE(*reads, shown + 1);
        QCOMPARE(sidebar.row(MainList::Arbeit)->trailing(), u"9"_qs);
        QCOMPARE(column.subtitle(), u"At most 9"_qs);
        // Taken from the store and not written as a number, so the folders the fixture starts with
        // do not matter.
        const QString folders = QString::number(store.state().config.watchedFolders.size());
        QCOMPARE(column.actionLabels(), QStringList{u"9/"_qs + folders});

        // A watched change that leaves the badge as it was still reaches the header.
        store.changeConfig([](WibbeltConfig& config) {
            // The badge's text depends on maxActiveProjects only and stays 9. An update that
            // stopped at an equal badge would leave the old folder count in the header.
            config.watchedFolders.push_back(WatchFolder{.id = QUuid::createUuid(), .path = u"/srv/more"_qs});
        });
        QCoreApplication::processEvents();
        QCOMPARE(*reads, shown + 2);
        QCOMPARE(sidebar.row(MainList::Arbeit)->trailing(), u"9"_qs);
        QCOMPARE(column.actionLabels(),
                 QStringList{u"9/"_qs + QString::number(store.state().config.watchedFolders.size())});
        // Makes sure that the folder count did change, as the comparison above would also hold if
        // nothing had happened.
        QVERIFY(column.actionLabels() != QStringList{u"9/"_qs + folders});
    }

    // A list nobody registered counts no rows and says nothing; a list's header action that
    // selects a route moves the window there.
    void listsReadTheStore()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        WibbeltStore& store = fixture.store();
        MainRegistry& registry = fixture.registry();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // An unregistered list answers -1, which keeps it apart from a registered list with 0
        // rows.
        QCOMPARE(registry.lists().rowCount(MainList::Eingang, now), qsizetype(-1));
        QCOMPARE(registry.lists().text(MainList::Eingang, now), ListText());
        MainListEntry todos{.section = SidebarSection::Today};
        todos.headerActions = [&store] {
            return std::vector{
                HeaderAction::selecting(store, QStringLiteral("Calendar…"), MainRoute::of(RouteKind::Calendar))};
        };
        registry.lists().add(MainList::Todos, std::move(todos));

        MainWindow::show(MainList::Todos);
        ListColumn& column = MainWindow::window()->listColumn();
        // Runs the action by its label. HeaderAction::selecting ties it to the calendar's route,
        // which must then be the store's selection.
        QVERIFY(column.trigger(u"Calendar…"_qs));
        QCOMPARE(store.state().mainSelection, std::optional(u"calendar"_qs));
    }

    // The features' toolbar actions stand before the window's own; the Tools menu lists the
    // registered tools that ask for it, in catalogue order, and a tool's page opens full width.
    void toolbarAndToolsFollowTheRegistry()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        WibbeltStore& store = fixture.store();
        MainRegistry& registry = fixture.registry();
        // The action leaves a trace in the status line, by which the test can tell that this very
        // action ran.
        registry.tools().addToolbarAction(
            {u"moon"_qs, u"Early"_qs, u"Tip"_qs, [&store] { store.reportStatus(lcStore(), u"early"_qs); }});
        // toolsMenu asks for the entry in the menu, and page makes the widget shown when the tool
        // is chosen; both are checked below.
        registry.tools().add(MainTool::Calibrate, {.symbol = u"scalemass"_qs, .toolsMenu = true, .page = [] {
                                                       auto* page = new QLabel(u"Calibrate"_qs);
                                                       page->setObjectName(u"calibrate"_qs);
                                                       return page;
                                                   }});
        MainWindow::show();
        const auto* bar = MainWindow::window()->findChild<QToolBar*>(u"mainToolbar"_qs);
        QVERIFY(bar);
        QList<QAction*> actions = bar->actions();
        // The spacer is an action as well, but has no text. It would shift the order compared
        // below.
        actions.removeIf([](QAction* action) { return action->text().isEmpty(); }); // the spacer
        QStringList titles;
        for (QAction* action : actions)
            titles << action->text();
        // Only the first three are pinned: the registered action, then the window's own. Others
        // may follow.
        QCOMPARE(titles.mid(0, 3), QStringList({u"Early"_qs, u"Goals"_qs, u"Chat"_qs}));
        actions.front()->trigger();
        QCOMPARE(store.state().statusLine(), u"early"_qs);

        const auto menus = MainWindow::window()->findChildren<QMenu*>();
        // The menus are searched by title, as the window has more than one.
        const auto tools = std::ranges::find_if(menus, [](QMenu* menu) { return menu->title() == u"Tools"; });
        QVERIFY(tools != menus.end());
        QStringList entries;
        for (QAction* action : (*tools)->actions())
            entries << action->text();
        // Calibrate is the one this test registered. The two before it are there even without
        // features, and catalogue order puts it last.
        QCOMPARE(entries, QStringList({u"Idea Brain"_qs, u"Portfolio Knowledge"_qs, u"Calibrate"_qs}));
        QCOMPARE((*tools)->menuAction()->toolTip(), u"Idea Brain, Portfolio Knowledge, Calibrate"_qs);
        (*tools)->actions().last()->trigger();
        // The last entry is Calibrate, so the wide page must be the one its own function made.
        QVERIFY(MainWindow::window()->isWide());
        QCOMPARE(shownPage(*MainWindow::window()), u"calibrate"_qs);
    }

    void theStatusBarTellsReadinessScanAndMessage()
    {
        ShellFixture fixture;
        WibbeltStore& store = fixture.store();
        // Reported before there is a provider or a window, so the bar has to read it from the
        // store when it is built.
        store.reportStatus(lcStore(), u"Setting up AI"_qs);
        MainWindow::show();
        DetailStatusBar& bar = MainWindow::window()->detailColumn().statusBar();
        QCOMPARE(bar.readinessText(), u"Setting up AI"_qs);
        QVERIFY(!bar.aiReady());
        // While no provider is set, the readiness part shows the status line, so the message part
        // stays empty.
        QCOMPARE(bar.messageText(), QString()); // not shown twice

        // With a provider set, the readiness part names it, and the unchanged status line moves
        // over to the message part.
        store.setAIProvider(std::make_shared<test::FakeAIProvider>());
        QCOMPARE(bar.readinessText(), u"Claude Code ready"_qs);
        QVERIFY(bar.aiReady());
        QCOMPARE(bar.messageText(), u"Setting up AI"_qs);
        // A message longer than the bar is cut with an ellipsis; its tip holds it whole.
        const QString longer = u"Could not open a terminal in /home/u/Projects/a project with a long name: no "
                               u"terminal found (x-terminal-emulator is not installed; TERMINAL may name another)"_qs;
        store.reportFailure(lcStore(), longer);
        // A failure is marked with a sign in front, and the tip includes it. The tip is compared
        // because the visible text may be cut.
        QCOMPARE(bar.messageTip(), u"⚠️ "_qs + longer);
        store.reportStatus(lcStore(), u"Setting up AI"_qs);
        // Only the configured name changes while the provider object stays, and the text becomes
        // the general one.
        store.changeConfig([](WibbeltConfig& config) { config.aiProvider = u"codex"_qs; });
        QCOMPARE(bar.readinessText(), u"AI ready"_qs);

        QCOMPARE(bar.scanText(), QString());
        // The total is not known yet, so the text says only that a scan runs. With 17 in total and
        // 3 done it becomes Scan 3/17.
        store.set(&StoreState::isScanning, true);
        QCOMPARE(bar.scanText(), u"Scan running"_qs);
        store.set(&StoreState::scanTotal, qint64(17));
        store.set(&StoreState::scanCompleted, qint64(3));
        QCOMPARE(bar.scanText(), u"Scan 3/17"_qs);
        // The first push button in the bar is taken for the scan text, which leads to the scan
        // tool's page.
        auto* scan = bar.findChild<QPushButton*>();
        QVERIFY(scan);
        scan->click();
        QCOMPARE(store.state().mainSelection, std::optional(u"tool:scan"_qs));
    }

    void aStatusLineChangeTouchesOnlyTheStatusLine()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        WibbeltStore& store = fixture.store();
        // A list whose badge counts the projects, counting how often its texts are read; two of
        // its watches tell the same change of the project cache.
        auto reads = std::make_shared<int>(0);
        // Both watches include Projects, so one new project is told twice. The counter shows
        // whether that still ends in a single read.
        MainListEntry entry{.section = SidebarSection::Steering};
        entry.widget = [] { return new QLabel(u"Rows"_qs); };
        entry.text = [&store, reads](const QDateTime&) {
            ++*reads;
            return ListText{SidebarHint{QString::number(store.state().cachedFolders.size()), false}, std::nullopt};
        };
        entry.watch.store(StoreAspect::Projects).store(StoreAspect::Projects | StoreAspect::Config);
        fixture.registry().lists().add(MainList::Alle, std::move(entry));
        fixture.addProject(project, u"alpha"_qs);
        fixture.addProject(QUuid::createUuid(), u"beta"_qs);
        MainWindow::show(MainList::Alle, projectRoute);
        // Lets everything that waited from building the window finish, so that it is not counted
        // as a result of the status message.
        QCoreApplication::processEvents();
        MainWindowView& window = *MainWindow::window();
        // QPointers also notice a deletion: had a widget been replaced, the comparison below would
        // not be fooled by a new one at the same address.
        const QPointer<QWidget> page = window.detailColumn().page();
        const QPointer<QWidget> list = window.listColumn().listWidget();
        QVERIFY(page && list);
        const int readsBefore = *reads;

        // Lives to the end of the test, so the two zero counts cover the status message and the
        // new project together.
        const WidgetBirths births;
        store.reportStatus(lcStore(), u"🔍 Git: 1/2 local"_qs);
        QCoreApplication::processEvents();
        QCOMPARE(window.detailColumn().statusBar().messageText(), u"🔍 Git: 1/2 local"_qs);
        QCOMPARE(births.count(), 0);
        // The status line is no area this list watches, so its badge must not be read even once.
        QCOMPARE(*reads, readsBefore);
        QCOMPARE(window.detailColumn().page(), page.data());
        QCOMPARE(window.listColumn().listWidget(), list.data());

        // A new project is read by the badge once, however many watches tell it, and no widget is
        // born for it; the list and the detail page of the same route stay.
        fixture.addProject(QUuid::createUuid(), u"gamma"_qs);
        QCoreApplication::processEvents();
        QCOMPARE(*reads, readsBefore + 1);
        // alpha, beta and gamma make 3; the existing row shows the new number.
        QCOMPARE(window.sidebar().row(MainList::Alle)->trailing(), u"3"_qs);
        QCOMPARE(births.count(), 0);
        QCOMPARE(window.detailColumn().page(), page.data());
        QCOMPARE(window.listColumn().listWidget(), list.data());
    }

    void aClosedWindowIsRebuiltAtTheSavedFrame()
    {
        ShellFixture fixture;
        MainWindow::show();
        // A closed window may be deleted, and the QPointer then becomes null instead of dangling.
        QPointer<MainWindowView> first = MainWindow::window();
        QCOMPARE(first->minimumSize(), QSize(1024, 600));
        // A frame that fits the test's screen (1024 × 768); one that does not is cut to it.
        first->resize(1024, 700);
        first->close();
        QVERIFY(!first->isVisible());
        // Closing must have saved the frame; init() removed the key, so this value can only come
        // from this test.
        QVERIFY(ViewState::value(MainWindowView::frameKey()).isString());
        MainWindow::show();
        MainWindowView* second = MainWindow::window();
        // A closed window is not shown again but replaced, so the saved frame is its only link to
        // the old one.
        QVERIFY(second != first.data());
        QVERIFY(second->isVisible());
        // Width 1024 is the allowed minimum and 700 lies between the minimum of 600 and the
        // screen's 768, so nothing has to adjust the size.
        QCOMPARE(second->size(), QSize(1024, 700));
        // A visible window is reused.
        MainWindow::show(MainList::Mac);
        QCOMPARE(MainWindow::window(), second);
    }

    void theShortcutHidesTheActiveWindowAndBringsItBack()
    {
        ShellFixture fixture;
        MainWindow::show();
        MainWindowView* window = MainWindow::window();
        // The shortcut hides a window that is active, so the test has to wait for that before it
        // toggles.
        QVERIFY(QTest::qWaitForWindowActive(window));
        MainWindow::toggleFromShortcut();
        QVERIFY(!window->isVisible());
        MainWindow::toggleFromShortcut();
        // The window is asked for again, since showing it may have built a new one; the old
        // pointer need not be valid.
        QVERIFY(MainWindow::window()->isVisible());
    }

    // An item view scrolls by itself: it stands in the column as it is and takes its height.
    void aListViewFillsTheColumnWithoutAScrollAreaAround()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        MainListEntry park{.section = SidebarSection::Steering};
        park.widget = [] {
            auto* list = new QListWidget;
            // Far more rows than fit, so the view really has to scroll.
            for (int i = 0; i < 200; ++i)
                list->addItem(u"Row %1"_qs.arg(i));
            return list;
        };
        fixture.registry().lists().add(MainList::Park, std::move(park));
        MainListEntry weiter{.section = SidebarSection::Steering};
        weiter.widget = [] { return new QLabel(u"Rows"_qs); };
        fixture.registry().lists().add(MainList::Weiter, std::move(weiter));
        MainWindow::show(MainList::Park);
        MainWindowView* window = MainWindow::window();
        window->resize(1440, 900);
        // Only after the window is exposed do the widgets have their final geometry, which is
        // measured below.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ListColumn& column = window->listColumn();
        QWidget* list = column.listWidget();
        // For an item view the area and the widget are one and the same object; for other widgets
        // they differ, as the end of the test shows.
        QCOMPARE(column.listArea(), list);
        // Climbs from the list to the column. A scroll area on the way would mean two nested ones,
        // with two scroll bars for the same rows.
        for (QWidget* above = list->parentWidget(); above != &column; above = above->parentWidget())
            QVERIFY2(!qobject_cast<QAbstractScrollArea*>(above), above->metaObject()->className());
        const QRect shown(list->mapTo(&column, QPoint(0, 0)), list->size());
        // QRect::bottom() is top + height - 1, hence the -1: in a column 800 high the last line is
        // 799.
        QCOMPARE(shown.bottom(), column.height() - 1);
        // The list must take over three quarters of the height: in a column 800 high that is more
        // than 600, with the rest left for the header.
        QVERIFY2(shown.height() > column.height() * 3 / 4, qPrintable(QString::number(shown.height())));

        // Any other widget gets one scroll area of its own.
        MainWindow::show(MainList::Weiter);
        QVERIFY(qobject_cast<QScrollArea*>(column.listArea()));
        QVERIFY(column.listArea()->isAncestorOf(column.listWidget()));
    }

    void theWindowFollowsTheInterfaceTextSize()
    {
        // Stored before the window exists, so it has to be built in the large size from the start.
        QVERIFY(Defaults::standard().setValue(TextSize::settingKey(), u"large"_qs));
        ShellFixture fixture;
        MainWindow::show(MainList::Weiter);
        ListColumn& column = MainWindow::window()->listColumn();
        const auto* title = column.findChild<QLabel*>();
        QCOMPARE(title->text(), u"Continuing"_qs);
        // 24 × 1.15 = 27.6, rounded to 28 pixels.
        QCOMPARE(title->font().pixelSize(), 28); // 24 at 1.15
        // Removing the key brings back the default size and also keeps the large one from leaking
        // into later tests.
        QVERIFY(Defaults::standard().remove(TextSize::settingKey()));
        // The window stays open: the same label has to shrink back to 24 without being rebuilt.
        Typography::applyStoredScaleEverywhere();
        QCOMPARE(title->font().pixelSize(), 24);
    }

    void windowKeysFindCloseAndQuit()
    {
        ShellFixture fixture;
        MainWindow::show(MainList::Weiter);
        MainWindowView* window = MainWindow::window();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QLineEdit& search = window->sidebar().searchField();
        // Moves the focus away from the search field first, so that Ctrl+F has something to do.
        window->listColumn().setFocus();
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search.hasFocus());

        auto* quit = window->findChild<QAction*>(u"quitApplication"_qs);
        QVERIFY(quit);
        // The spy shows that the key reaches the action, and that it does so once.
        QSignalSpy quitting(quit, &QAction::triggered);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(quitting.size(), 1);

        // Comes last because it hides the window, and the other keys need it active.
        QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
    }

    void keyboardFocusIsShownAndAClickShowsNone()
    {
        ShellFixture fixture;
        MainWindow::show(MainList::Weiter);
        MainWindowView* window = MainWindow::window();
        QVERIFY(QTest::qWaitForWindowActive(window));
        SidebarTile* tile = window->sidebar().tile(MainList::Heute);
        SidebarRow* row = window->sidebar().row(MainList::Park);
        // Taken before any focus moves here; the later pictures are compared with these pixel by
        // pixel.
        const QImage tileUnfocused = tile->grab().toImage();
        const QImage rowUnfocused = row->grab().toImage();
        // From the search field, Tab reaches the first tile and rings it.
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        // Goes to the widget that has the focus, the search field, and from there Tab must move to
        // the tile.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tile);
        QVERIFY(tile->grab().toImage() != tileUnfocused);
        // A click moves the focus without a ring.
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), row);
        // The ring must vanish completely when the focus leaves, so the picture has to equal the
        // first one.
        QCOMPARE(tile->grab().toImage(), tileUnfocused);
        QVERIFY(row->isSelected());
        // The click also selected the row, which changes its picture. With that undone, a focus
        // ring would be the only difference left.
        row->setSelected(false);
        QCOMPARE(row->grab().toImage(), rowUnfocused);
    }

    void menuTextsShowTheirAmpersand()
    {
        ShellFixture fixture;
        MainWindow::show();
        QStringList shown;
        // In a menu text a single ampersand marks the access key and is not drawn. iconText()
        // gives the text with such marks removed, so an ampersand found here is one the user sees.
        for (const QAction* action : MainWindow::window()->findChildren<QAction*>())
            shown << action->iconText();
        QVERIFY2(shown.contains(u"My Reports & Notes…"_qs), qPrintable(shown.join(u", "_qs)));
    }

    // "Feedback…" in the More menu opens what the feedback route opens.
    void feedbackInTheMoreMenuTakesTheFeedbackRoute()
    {
        ShellFixture fixture;
        int opened = 0;
        // Counts its calls in place of opening a window, so the test sees whether the menu goes
        // through the registered route.
        fixture.registry().bridge().addNavigation(u"feedback"_qs, [&opened](const QMap<QString, QString>&) {
            ++opened;
            return NavigationResult{true, u"opened feedback window"_qs};
        });
        MainWindow::show();
        QAction* feedback = nullptr;
        // Compared without access key marks, so the choice of key in the menu does not matter.
        for (QAction* action : MainWindow::window()->findChildren<QAction*>())
            if (action->iconText() == u"Feedback…"_qs)
                feedback = action;
        QVERIFY(feedback);
        feedback->trigger();
        // Exactly one call: the entry must neither miss the route nor run it twice.
        QCOMPARE(opened, 1);
    }

    void screenshotsOfTheWindow()
    {
        ShellFixture fixture;
        fixture.addProject(project, u"alpha"_qs);
        MainWindow::show(MainList::Weiter, projectRoute);
        MainWindowView* window = MainWindow::window();
        // Fixes the text size, so the pictures do not depend on a stored setting.
        Typography::apply(window, 1.0);
        QVERIFY(!test::screenshot(*window, u"MainWindow-project"_qs, QSize(1440, 900)).isNull());
        // Without a route the project is deselected and the same window shows its empty state for
        // the second picture.
        MainWindow::show(MainList::Laeuft);
        QVERIFY(!test::screenshot(*window, u"MainWindow-empty"_qs, QSize(1440, 900)).isNull());
    }
};

TAVRIN_TEST(MainWindowTest)

#include "MainWindowTest.moc"
