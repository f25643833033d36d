#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/DesignKit/Mascot.h"
#include "Tavrin/Doorman/Views/HeuteList.h"
#include "Tavrin/Goals/GoalStore.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MenuBar/Views/TrayPanel.h"
#include "Tavrin/Steering/Views/VerdictList.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/Views/ChooseFolderPrompt.h"
#include "Tavrin/Store/Views/FolderPicker.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QtTest>

using namespace tavrin;

// The application object over the real store: its status line in the tray panel and the
// first-run prompt adding a watch folder through the store.
class WibbeltAppTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::PrivateSessionBus::start();
        // No AI tool anywhere: the triage after adding a folder finds none and says so.
        test::hideTools();
        m_app = std::make_unique<WibbeltApp>();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isStoreStarted(), 20000);
    }
    void cleanupTestCase() { m_app.reset(); }

    void thePanelShowsTheStoresStatusLine()
    {
        m_app->store().reportStatus(lcStore(), u"Scanning 3 projects"_qs);
        QCOMPARE(m_app->panel().status(), u"Scanning 3 projects"_qs);
        m_app->setStatus(u"⚠️ Shortcut taken"_qs);
        QCOMPARE(m_app->store().state().statusLine(), u"⚠️ Shortcut taken"_qs);
        QCOMPARE(m_app->panel().status(), u"Shortcut taken"_qs); // the sign is the line's icon
    }

    // The tray's icon is the mascot in the store's mood: asleep before any project is known.
    void theTrayIconIsTheMascotInItsMood()
    {
        WibbeltStore& store = m_app->store();
        const std::vector<FolderCache> before = store.state().cachedFolders;
        const auto shown = [this] { return m_app->trayIcon().icon().pixmap(18).toImage(); };
        const auto drawn = [](MascotMood mood) { return Mascot::icon(mood, 18).pixmap(18).toImage(); };
        QVERIFY(drawn(MascotMood::sleeping) != drawn(MascotMood::waving));
        store.setCachedFolders({});
        QCOMPARE(shown(), drawn(MascotMood::sleeping));
        FolderCache project;
        project.id = QUuid::createUuid();
        project.displayName = u"atlas"_qs;
        project.path = u"/w/atlas"_qs;
        store.setCachedFolders({project});
        QCOMPARE(shown(), drawn(MascotMood::waving));
        store.setCachedFolders(before);
    }

    // The phone's project facts name the open goal the goals keep for the project.
    void theProjectFactsNameTheOpenGoal()
    {
        WibbeltStore& store = m_app->store();
        FolderCache project;
        project.id = QUuid::createUuid();
        project.displayName = u"atlas"_qs;
        project.path = u"/w/atlas"_qs;
        const std::vector<FolderCache> before = store.state().cachedFolders;
        store.setCachedFolders({project});
        Goal goal;
        goal.text = u"Ship the map"_qs;
        goal.due = QDate(2030, 5, 1).startOfDay(); // a goal is due at the start of a day in the user's zone
        goal.projects = {project.path};
        goal.setAt = goal.due.addDays(-9);
        store.slice<GoalStore>().saveGoal(goal);
        const QJsonObject facts = store.slice<CalloutStore>().facts().projectInfo({}).value(project.path);
        QCOMPARE(facts.value(u"goal"_qs).toString(), u"Ship the map"_qs);
        QCOMPARE(facts.value(u"goalDue"_qs).toDouble(), double(goal.due.toSecsSinceEpoch()));
        store.slice<GoalStore>().deleteGoal(goal);
        store.setCachedFolders(before);
    }

    // The first run opens the main window on Decide Today, with the folder prompt at its top.
    void theFirstRunOpensDecideTodayWithTheFolderPrompt()
    {
        m_app->showFirstRun();
        QVERIFY(MainWindow::window() && MainWindow::window()->isVisible());
        QCOMPARE(m_app->store().state().mainList, MainList::Heute);
        QVERIFY(!m_app->store().state().mainSelection);
        QVERIFY(firstRunPrompt());
        QTRY_VERIFY(firstRunPrompt()->isVisible());
        // Nothing to decide is not claimed before any folder is watched.
        QVERIFY(!heuteList()->texts().contains(u"Nothing to decide today."_qs));
        // All Projects invites to pick a folder too.
        MainWindow::show(MainList::Alle);
        auto* all = MainWindow::window()->findChild<VerdictList*>();
        QVERIFY(all && all->findChild<ChooseFolderPrompt*>());
        QTRY_VERIFY(all->findChild<ChooseFolderPrompt*>()->isVisible());
        MainWindow::show(MainList::Heute);
    }

    void aCancelledPickerAddsNothing()
    {
        folderPicker::replace([] { return QString(); });
        m_app->showFirstRun();
        QTRY_VERIFY(firstRunPrompt()->isVisible());
        firstRunPrompt()->findChild<QPushButton*>()->click();
        QVERIFY(firstRunPrompt()->isVisible());
        QVERIFY(m_app->store().state().config.watchedFolders.empty());
    }

    void theFirstRunPromptAddsTheChosenFolderThroughTheStore()
    {
        const QString folder = test::homeDir() + u"/Projects"_qs;
        for (const QString& name : {u"alpha"_qs, u"beta"_qs})
            test::GitRepo(folder + u'/' + name).commit(u"README.md"_qs, name.toUtf8(), u"Start"_qs);
        folderPicker::replace([folder] { return folder; });
        m_app->showFirstRun();
        QPushButton* choose = firstRunPrompt()->findChild<QPushButton*>();
        QCOMPARE(choose->text(), u"Choose Folder…"_qs);

        choose->click();

        // Once a folder is watched the prompt gives way to the list.
        QVERIFY(!firstRunPrompt()->isVisible());
        const WibbeltStore& store = m_app->store();
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));
        QCOMPARE(store.state().config.watchedFolders.front().path, folder);
        QTRY_COMPARE_WITH_TIMEOUT(store.state().cachedFolders.size(), size_t(2), 20000);
        // Saved, so that the next launch knows the folder.
        QCOMPARE(WibbeltConfig::load().watchedFolders.size(), size_t(1));
    }

private:
    static HeuteList* heuteList()
    {
        return MainWindow::window() ? MainWindow::window()->findChild<HeuteList*>() : nullptr;
    }
    static ChooseFolderPrompt* firstRunPrompt() { return heuteList() ? &heuteList()->folderPrompt() : nullptr; }

    std::unique_ptr<WibbeltApp> m_app;
};

TAVRIN_TEST(WibbeltAppTest)

#include "WibbeltAppTest.moc"
