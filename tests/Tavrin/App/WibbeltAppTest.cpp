#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/App/Views/ChooseFolderPrompt.h"
#include "Tavrin/App/Views/TrayPanel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QPushButton>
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
        m_app->store().setStatusMessage(u"Scanning 3 projects"_qs);
        QCOMPARE(m_app->panel().status(), u"Scanning 3 projects"_qs);
        m_app->setStatus(u"⚠️ Shortcut taken"_qs);
        QCOMPARE(m_app->store().state().statusMessage, u"⚠️ Shortcut taken"_qs);
        QCOMPARE(m_app->panel().status(), u"⚠️ Shortcut taken"_qs);
    }

    void aCancelledPickerAddsNothing()
    {
        m_app->setFolderPicker([] { return QString(); });
        m_app->showFirstRunPrompt();
        m_app->firstRunPrompt()->findChild<QPushButton*>()->click();
        QVERIFY(m_app->firstRunPrompt()->isVisible());
        QVERIFY(m_app->store().state().config.watchedFolders.empty());
    }

    void theFirstRunPromptAddsTheChosenFolderThroughTheStore()
    {
        const QString folder = test::homeDir() + u"/Projects"_qs;
        for (const QString& name : {u"alpha"_qs, u"beta"_qs})
            test::GitRepo(folder + u'/' + name).commit(u"README.md"_qs, name.toUtf8(), u"Start"_qs);
        m_app->setFolderPicker([folder] { return folder; });
        m_app->showFirstRunPrompt();
        QPushButton* choose = m_app->firstRunPrompt()->findChild<QPushButton*>();
        QCOMPARE(choose->text(), u"Choose Folder…"_qs);

        choose->click();

        QVERIFY(!m_app->firstRunPrompt()->isVisible());
        const WibbeltStore& store = m_app->store();
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));
        QCOMPARE(store.state().config.watchedFolders.front().path, folder);
        QTRY_COMPARE_WITH_TIMEOUT(store.state().cachedFolders.size(), size_t(2), 20000);
        // Saved, so that the next launch knows the folder.
        QCOMPARE(WibbeltConfig::load().watchedFolders.size(), size_t(1));
    }

private:
    std::unique_ptr<WibbeltApp> m_app;
};

TAVRIN_TEST(WibbeltAppTest)

#include "WibbeltAppTest.moc"
