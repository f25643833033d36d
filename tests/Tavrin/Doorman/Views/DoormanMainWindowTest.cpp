#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Doorman/HeuteModel.h"
#include "Tavrin/Doorman/Views/ArbeitList.h"
#include "Tavrin/Doorman/Views/DoormanViews.h"
#include "Tavrin/Doorman/Views/GitHubActivityPage.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainWindowStore.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/ShellTexts.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "common/Defaults.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QAction>
#include <QDir>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace tavrin;
using test::ShellFixture;

namespace {

// Peers whose sweep of the running work is counted and finds one dev server, one container of
// the same project and one simulator.
DoormanPeers countingPeers(std::shared_ptr<std::atomic<int>> sweeps)
{
    DoormanPeers peers;
    peers.snapshot = [sweeps](const std::vector<SessionWatch::Project>&, const QDateTime&, std::stop_token) {
        ++*sweeps;
        Abraeumer::Snapshot snapshot;
        snapshot.at = QDateTime::currentDateTimeUtc();
        snapshot.servers.push_back({4242, u"vite"_qs, {5173}, u"/code/shop"_qs, u"shop"_qs});
        snapshot.containers.push_back({u"c0ffee"_qs, u"db"_qs, u"/code/shop"_qs, u"shop"_qs});
        snapshot.simulators.push_back({u"UDID-1"_qs, u"Pixel"_qs, std::nullopt});
        return snapshot;
    };
    peers.codexSessionsRoot = QDir::home().filePath(QStringLiteral("no-codex"));
    return peers;
}

// A window over a store with the doorman's slice and views registered.
struct DoormanShell {
    std::shared_ptr<std::atomic<int>> sweeps = std::make_shared<std::atomic<int>>(0);
    ShellFixture fixture{ShellFixture::Features::None};
    DoormanStore& doorman = fixture.store().attach<DoormanStore>(countingPeers(sweeps));

    DoormanShell()
    {
        fixture.store().changeConfig([](WibbeltConfig& config) { config.loadHintsEnabled = false; });
        registerDoormanViews(fixture.registry());
    }
};

} // namespace

// The doorman's lists as the main window shows them, its checks and the toolbar's End of Day.
class DoormanMainWindowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ViewState::domain().remove(u"sidebar.toggled"_qs); }

    // Showing the window refreshes what runs once within the debounce, and the badges read it.
    void showingTheWindowRefreshesWhatRuns()
    {
        DoormanShell shell;
        MainWindowStore& window = shell.fixture.store().attach<MainWindowStore>();
        shell.fixture.registry().steps().connectRefresh(window);
        MainWindow::show(MainList::Laeuft);
        ShellTexts& texts = MainWindow::window()->texts();
        QCOMPARE(texts.hint(MainList::Laeuft), std::nullopt);

        window.refreshMainWindow();
        window.refreshMainWindow(); // shown twice: one sweep
        QTRY_VERIFY(shell.doorman.state().running.has_value());
        QTRY_VERIFY(!window.refreshing(QStringLiteral("refreshSessionsAndDoorman")));
        QCOMPARE(shell.sweeps->load(), 1);
        QTRY_COMPARE(texts.hint(MainList::Laeuft), std::optional(SidebarHint{u"1 · 1 sim."_qs, false}));
        QCOMPARE(MainWindow::window()->sidebar().groups().front().first, u"Today"_qs);
        QCOMPARE(texts.subtitle(MainList::Arbeit).startsWith(u"The last 7 days"),
                 shell.doorman.state().sessions.empty());
    }

    void runningWorkAndEndOfDayChecksStartFromTheWindow()
    {
        DoormanShell shell;
        WibbeltStore& store = shell.fixture.store();
        MainWindow::show(MainList::Laeuft);
        ListColumn& column = MainWindow::window()->listColumn();
        QCOMPARE(column.actionLabels(), QStringList{u"Check Again"_qs});
        QVERIFY(column.trigger(u"Check Again"_qs));
        QTRY_COMPARE(shell.sweeps->load(), 1);

        MainWindow::show(MainList::Feierabend);
        QCOMPARE(column.actionLabels(), QStringList{u"Check Again"_qs});
        QCOMPARE(column.title(), u"End of Day"_qs);

        // The toolbar's End of Day asks for the review and checks the running work first.
        MainWindow::show(MainList::Mac, u"advice"_qs);
        const auto actions = MainWindow::window()->findChildren<QAction*>();
        const auto evening = std::ranges::find_if(actions, [](QAction* a) { return a->text() == u"End of Day"; });
        QVERIFY(evening != actions.end());
        (*evening)->trigger();
        QCOMPARE(store.state().mainList, MainList::Feierabend);
        QCOMPARE(store.state().mainSelection, std::nullopt);
        QVERIFY(shell.doorman.state().eveningRequested);
        QTRY_COMPARE(shell.sweeps->load(), 2);
        QTRY_VERIFY(!shell.doorman.state().eveningChecking);
    }

    void theWorkListLooksBackAWeekOrAMonth()
    {
        DoormanShell shell;
        MainWindow::show(MainList::Arbeit);
        ListColumn& column = MainWindow::window()->listColumn();
        QCOMPARE(column.actionLabels(), QStringList{u"7 Days"_qs});
        QVERIFY(column.trigger(u"7 Days"_qs));
        QCOMPARE(shell.doorman.arbeitDays(), 30);
        QTRY_COMPARE(column.actionLabels(), QStringList{u"30 Days"_qs});
        QTRY_COMPARE(column.subtitle(), u"The last 30 days: commits, GitHub pushes and Claude sessions."_qs);
        QVERIFY(column.trigger(u"30 Days"_qs));
        QCOMPARE(shell.doorman.arbeitDays(), 7);
    }

    // The work list shows a project's latest commit under its age group and opens its page; a
    // repository that lives only on GitHub opens the GitHub activity page.
    void theWorkListShowsWhereWorkHappened()
    {
        DoormanShell shell;
        WibbeltStore& store = shell.fixture.store();
        store.attach<SteeringStore>();
        const QUuid shop = QUuid::createUuid();
        WibbeltData record;
        record.git.lastCommitDate = PortfolioDecision::iso(
            QDateTime::currentDateTimeUtc().addSecs(-30 * 3600)); // yesterday
        shell.fixture.addProject(shop, u"shop"_qs, record);
        MainWindow::show(MainList::Arbeit);
        auto* list = qobject_cast<ArbeitList*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(list);
        QTRY_COMPARE(list->texts(), (QStringList{u"Last 7 days · 1"_qs, u"shop"_qs, u"Commit · yesterday"_qs}));
        // Shown with nothing selected: the newest line is selected, and it opens the project.
        QTRY_COMPARE(store.state().mainSelection, std::optional(MainRoute::ofProject(shop)));

        MainWindow::show(MainList::Arbeit, u"gh-me/tool"_qs);
        auto* page = qobject_cast<GitHubActivityPage*>(MainWindow::window()->detailColumn().page());
        QVERIFY(page);
        // Not among the last 30 days' activity: the slug names it, and there is nothing to open.
        QCOMPARE(page->findChild<KitLabel*>(u"title"_qs)->text(), u"me/tool"_qs);
        QCOMPARE(page->findChild<KitLabel*>(u"meta"_qs)->text(), u"me/tool"_qs);
        QVERIFY(!page->findChild<QWidget*>(u"openOnGitHub"_qs));
    }

    // Decide Today counts the steering slice's questions; the today model reads both slices.
    void decideTodayReadsTheSteeringRows()
    {
        DoormanShell shell;
        WibbeltStore& store = shell.fixture.store();
        const SteeringStore& steering = store.attach<SteeringStore>();
        for (const QString& name : {u"shop"_qs, u"blog"_qs, u"notes"_qs})
            shell.fixture.addProject(QUuid::createUuid(), name);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QCOMPARE(HeuteModel::ofStore(store, now), HeuteModel::build(steering.rows().steeringItems(), {}, now));
        MainWindow::show(MainList::Heute);
        QCOMPARE(MainWindow::window()->listColumn().subtitle(), u"3 left · 0 of 3 decided"_qs);
    }
};

TAVRIN_TEST(DoormanMainWindowTest)
#include "DoormanMainWindowTest.moc"
