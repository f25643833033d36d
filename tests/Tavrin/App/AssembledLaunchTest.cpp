#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/App/AppDelegate.h"
#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/MainWindow/Views/SidebarRow.h"
#include "Tavrin/Platform/LoginItem.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractItemView>
#include <QDir>
#include <QtTest>

using namespace tavrin;

namespace {

QString launchPortfolio()
{
    return test::homeDir() + u"/Portfolio"_qs;
}

void addLaunchRepository(const QString& name)
{
    test::GitRepo(launchPortfolio() + u'/' + name).commit(u"README.md"_qs, name.toUtf8(), u"Start"_qs);
}

QStringList listRowTitles(const QAbstractItemView& list)
{
    QStringList titles;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        titles << list.model()->index(row, 0).data(Qt::DisplayRole).toString();
    return titles;
}

} // namespace

// The application object and its launch as main runs them, over the user's saved settings: the
// launch steps run before the start-up has read the configuration, as on a slow disk, and the
// window's badges and lists follow the slices they read.
class AssembledLaunchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::PrivateSessionBus::start();
        test::hideTools();
        // The release build, whose launch brings the login item in line and saves the choice.
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        for (const QString& name : {u"alpha"_qs, u"beta"_qs})
            addLaunchRepository(name);
        WibbeltConfig saved;
        saved.watchedFolders.push_back(WatchFolder::create(launchPortfolio()));
        saved.githubUsername = u"me"_qs;
        saved.maxActiveProjects = 4;
        QVERIFY(saved.save());

        m_app = std::make_unique<WibbeltApp>();
        m_delegate = std::make_unique<AppDelegate>(*m_app);
        // main queues this behind the constructor; called at once, no event has yet brought
        // the configuration the start-up reads in the background.
        m_delegate->applicationDidFinishLaunching();
        QTRY_VERIFY_WITH_TIMEOUT(m_app->isStoreStarted(), 20000);
    }

    void cleanupTestCase()
    {
        m_delegate.reset();
        m_app.reset();
    }

    // The login item's sync saved the user's choice into the user's settings, not over them.
    void theLaunchKeepsTheUsersSettings()
    {
        const WibbeltConfig stored = WibbeltConfig::load();
        QCOMPARE(stored.watchedFolders.size(), size_t(1));
        QCOMPARE(stored.watchedFolders.front().path, launchPortfolio());
        QCOMPARE(stored.githubUsername, u"me"_qs);
        QCOMPARE(stored.maxActiveProjects, qint64(4));
        QCOMPARE(stored.launchAtLogin, std::optional(true));
        QVERIFY(QFile::exists(LoginItem::entryPath()));
        QCOMPARE(m_app->store().state().config, stored);
        QCOMPARE(m_app->store().state().cachedFolders.size(), size_t(2));
    }

    // The All badge follows the projects, and the prompts list the library.
    void theWindowFollowsTheSlicesItReads()
    {
        m_app->showMainWindow();
        MainWindow::show(MainList::Alle);
        Sidebar& sidebar = MainWindow::window()->sidebar();
        QTRY_COMPARE(sidebar.row(MainList::Alle)->trailing(), u"2"_qs);
        addLaunchRepository(u"gamma"_qs);
        WibbeltStore& store = m_app->store();
        store.folders().rediscoverProjects();
        QTRY_COMPARE_WITH_TIMEOUT(store.state().discoveredProjects.size(), size_t(3), 20000);
        store.cache().refreshCache();
        QTRY_COMPARE_WITH_TIMEOUT(sidebar.row(MainList::Alle)->trailing(), u"3"_qs, 20000);

        MainWindow::show(MainList::Prompts);
        auto* prompts = qobject_cast<QAbstractItemView*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(prompts);
        QTRY_VERIFY(prompts->isVisible());
        QVERIFY(!listRowTitles(*prompts).contains(u"/tidy-up · $tidy-up"_qs));
        store.slice<PromptLibraryStore>().savePrompt({u"tidy-up"_qs, u"Tidy the repository"_qs, u"Tidy up."_qs},
                                                     std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(listRowTitles(*prompts).contains(u"/tidy-up · $tidy-up"_qs), 10000);
        MainWindow::window()->close();
    }

private:
    std::unique_ptr<WibbeltApp> m_app;
    std::unique_ptr<AppDelegate> m_delegate;
};

TAVRIN_TEST(AssembledLaunchTest)

#include "AssembledLaunchTest.moc"
