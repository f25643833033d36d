#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Platform/LoginItem.h"
#include "Tavrin/Settings/Views/AgentConnectionLines.h"
#include "Tavrin/Settings/Views/CommandLineLabel.h"
#include "Tavrin/Settings/Views/GeneralPane.h"
#include "Tavrin/Settings/Views/LoginItemToggle.h"
#include "Tavrin/Settings/Views/NotificationsPane.h"
#include "Tavrin/Settings/Views/RovivoPane.h"
#include "common/Locations.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// The texts of a widget's labels that are shown, top to bottom.
QStringList generalRowsShownTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        if (label->isVisibleTo(&widget))
            texts << label->text();
    return texts;
}

QPushButton* generalRowsButton(const QWidget& widget, const QString& text)
{
    for (QPushButton* button : widget.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

const QString generalRowsTestBuildLine = u"Applies only to the installed app, not to development or test builds."_qs;

} // namespace

// The General pane's rows that work with the desktop: opening at login, the agents' lines, the
// shortcut, the steppers' labels; and the GitHub pane's way into the project list.
class GeneralPaneRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The autostart entry goes to a configuration folder of each test's own.
    void init()
    {
        m_config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_config->path().toUtf8());
    }
    void cleanup()
    {
        locations::setBundleIdentifier(std::nullopt);
        qunsetenv("XDG_CONFIG_HOME");
        m_config.reset();
    }

    // A development or test build only stores the choice; no stored choice reads as on.
    void aTestBuildOnlyStoresTheChoice()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        LoginItemToggle toggle(store);
        QCheckBox* box = toggle.findChild<QCheckBox*>();
        QVERIFY(box->isChecked());
        QCOMPARE(generalRowsShownTexts(toggle), QStringList{generalRowsTestBuildLine});
        box->click();
        QCOMPARE(WibbeltConfig::load().launchAtLogin, std::optional<bool>(false));
        QVERIFY(!box->isChecked());
        box->click();
        QCOMPARE(WibbeltConfig::load().launchAtLogin, std::optional<bool>(true));
        QCOMPARE(generalRowsShownTexts(toggle), QStringList{generalRowsTestBuildLine});
        QVERIFY(!QFile::exists(LoginItem::entryPath()));
        QVERIFY(LoginItem::entryPath().startsWith(m_config->path()));
    }

    // The release build writes and removes the entry; a failure says why until a change works.
    void theReleaseBuildKeepsTheEntry()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        LoginItemToggle toggle(store);
        QCheckBox* box = toggle.findChild<QCheckBox*>();
        QVERIFY(!box->isChecked()); // no entry yet
        QCOMPARE(generalRowsShownTexts(toggle), QStringList());

        box->click();
        QVERIFY(box->isChecked());
        QCOMPARE(LoginItem::status(), LoginItem::Status::enabled);
        QCOMPARE(generalRowsShownTexts(toggle), QStringList());
        box->click();
        QVERIFY(!QFile::exists(LoginItem::entryPath()));
        QVERIFY(!box->isChecked());

        // The autostart folder cannot be made: the switch shows the entry as it is and says why.
        QVERIFY(QDir(m_config->path()).rmdir(u"autostart"_qs));
        test::writeFile(m_config->path() + u"/autostart"_qs, "a file in the folder's place");
        box->click();
        QVERIFY(!box->isChecked());
        QCOMPARE(WibbeltConfig::load().launchAtLogin, std::optional<bool>(true)); // the choice is kept
        const QStringList failed = generalRowsShownTexts(toggle);
        QCOMPARE(failed.size(), 1);
        QVERIFY2(failed.first().startsWith(u"Didn’t work: "_qs), qPrintable(failed.first()));
        QVERIFY(!generalRowsButton(toggle, u"Show Entry"_qs)->isVisibleTo(&toggle));

        QVERIFY(QFile::remove(m_config->path() + u"/autostart"_qs));
        box->click(); // the switch showed off: on again, and this time it works
        QVERIFY(box->isChecked());
        QCOMPARE(generalRowsShownTexts(toggle), QStringList());
    }

    // An entry the desktop skips shows off, says so, offers the entry, and is mended by turning on.
    void anEntryTheDesktopSkipsIsNamed()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        store.changeConfig([](WibbeltConfig& config) { config.launchAtLogin = true; });
        test::writeFile(LoginItem::entryPath(), "[Desktop Entry]\nType=Application\nExec=tavrin\nHidden=true\n");
        auto desktop = std::make_shared<test::FakeDesktopOpener>();
        store.setDesktop(desktop);
        LoginItemToggle toggle(store);
        QCheckBox* box = toggle.findChild<QCheckBox*>();
        QVERIFY(!box->isChecked());
        QCOMPARE(generalRowsShownTexts(toggle),
                 QStringList{u"Your desktop’s startup settings skip Tavrin at login."_qs});
        QPushButton* showEntry = generalRowsButton(toggle, u"Show Entry"_qs);
        QVERIFY(showEntry->isVisibleTo(&toggle));
        showEntry->click();
        QCOMPARE(desktop->asked(), QStringList{u"file "_qs + LoginItem::entryPath()});

        // Skipped from outside while the pane is open: it says so when it is shown again.
        box->click();
        QCOMPARE(LoginItem::status(), LoginItem::Status::enabled);
        QCOMPARE(generalRowsShownTexts(toggle), QStringList());
        test::writeFile(LoginItem::entryPath(), "[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n");
        toggle.show();
        QVERIFY(!box->isChecked());
        QVERIFY(showEntry->isVisibleTo(&toggle));
    }

    void copyPutsTheWholeLineOnTheClipboard()
    {
        const QString longLine = u"codex mcp add brummholt -- '"_qs + QString(300, u'x') + u"/brummholt-mcp'"_qs;
        AgentConnectionLines lines({u"claude mcp add --scope user brummholt -- '/a/brummholt-mcp'"_qs, longLine});
        lines.resize(400, lines.sizeHint().height());
        QGuiApplication::clipboard()->setText(u"before"_qs);
        QList<QPushButton*> copies;
        for (QPushButton* button : lines.findChildren<QPushButton*>())
            if (button->text() == u"Copy")
                copies << button;
        QCOMPARE(copies.size(), 2);
        // Too long for the row: cut in the middle, both ends visible, the whole line its name.
        lines.show();
        const CommandLineLabel* cut = lines.findChildren<CommandLineLabel*>().at(1);
        QVERIFY2(cut->text().startsWith(u"codex mcp add"_qs) && cut->text().endsWith(u"/brummholt-mcp'"_qs)
                     && cut->text().contains(u'…') && cut->text().size() < longLine.size(),
                 qPrintable(cut->text()));
        QCOMPARE(cut->accessibleName(), longLine);
        copies.at(1)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), longLine);
        copies.at(0)->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 u"claude mcp add --scope user brummholt -- '/a/brummholt-mcp'"_qs);
        // Without a marketplace, no plugin explanation.
        QVERIFY(!generalRowsShownTexts(lines).join(u' ').contains(u"plugin"_qs));
    }

    void pluginLinesComeWithTheirExplanation()
    {
        AgentConnectionLines lines(
            {u"a"_qs, u"b"_qs, u"claude plugin marketplace add '/m'"_qs, u"claude plugin install wibbelt@wibbelt"_qs});
        QVERIFY(generalRowsShownTexts(lines).join(u' ').contains(u"The Claude Code plugin adds commands"_qs));
        QCOMPARE(lines.findChildren<CommandLineLabel*>().size(), 4);
    }

    // The shortcut as it stands, the beta block, the version (the agents' lines: on the real binary).
    void thePaneShowsTheShortcutBetaAndVersion()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        GeneralPane pane(store);
        const QStringList texts = generalRowsShownTexts(pane);
        QPushButton* shortcut = generalRowsButton(pane, u"Ctrl+Alt+K"_qs);
        QVERIFY(shortcut && shortcut->isVisibleTo(&pane));
        store.changeConfig([](WibbeltConfig& config) { config.appHotKeyOn = false; });
        QVERIFY(!shortcut->isVisibleTo(&pane)); // off: no keys to record
        QVERIFY(texts.contains(u"Beta Testing"_qs));
        QVERIFY(texts.contains(u"Version ?"_qs)); // this test sets no version
        QVERIFY(!test::screenshot(pane, u"settings-general-narrow"_qs, QSize(300, 0)).isNull());
    }

    // Every stepper reads as its label and number in one text, and follows the store.
    void steppersReadAsOneLabel()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        GeneralPane general(store);
        RovivoPane rovivo(store);
        NotificationsPane notifications(store);
        QSpinBox* active = general.findChild<QSpinBox*>();
        QCOMPARE(active->text(), u"Max. active projects: 7"_qs);
        QCOMPARE(active->accessibleName(), u"Max. active projects:"_qs);
        active->stepDown();
        QCOMPARE(active->text(), u"Max. active projects: 6"_qs);
        QCOMPARE(WibbeltConfig::load().maxActiveProjects, 6);
        store.changeConfig([](WibbeltConfig& config) { config.maxActiveProjects = 50; });
        active->stepUp();
        QCOMPARE(active->text(), u"Max. active projects: 50"_qs);
        QCOMPARE(rovivo.findChild<QSpinBox*>()->text(), u"Max. AI analyses per run: 10"_qs);
        QCOMPARE(notifications.findChild<QSpinBox*>()->text(), u"Gem notices per day: 2"_qs);
    }

private:
    std::unique_ptr<QTemporaryDir> m_config;
};

TAVRIN_TEST(GeneralPaneRowsTest)

#include "GeneralPaneRowsTest.moc"
