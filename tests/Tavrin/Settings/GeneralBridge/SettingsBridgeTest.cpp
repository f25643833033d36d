/*
 * Runs the real program on a virtual display and checks its settings through the automation
 * bridge. One fixture serves the whole class, while each test row starts the program anew through
 * startApp, with a configuration prepared beforehand where the row needs one. From there a test
 * navigates by route, then reads named snapshot keys or looks for nodes on screen. Navigation
 * answers at once with a message, but the resulting window state is waited for separately.
 */
#include "Tavrin/Config/WibbeltConfig.h"
#include "common/Locations.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFileInfo>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The settings on the real program through its automation bridge: the route that opens a
// section, the shortcut's snapshot key, and what the General pane shows of the build.
class SettingsBridgeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Built once for all rows. If this fails, Qt Test runs none of the test functions, so they
        // can rely on m_flow being set.
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::virtualDisplay, QSize(1440, 900));
        QVERIFY(m_flow->ready());
    }

    // Calls the fixture's own reset through the pointer. Written as m_flow.reset() it would
    // destroy the fixture, and the next row would start on a null pointer. Qt Test runs this after
    // every data row, failed ones included.
    void cleanup() { m_flow->reset(); }

    void theSettingsRouteOpensASection_data()
    {
        QTest::addColumn<QString>("section"); // empty: no parameter
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("selection");
        // Without a section the route lands on Allgemein, yet the message names no section.
        QTest::newRow("no section") << ""
                                    << "opened settings"
                                    << "settings:Allgemein";
        QTest::newRow("exact") << "Benachrichtigungen"
                               << "opened settings: Benachrichtigungen"
                               << "settings:Benachrichtigungen";
        // Matching ignores letter case, and both the message and the selection carry the route's
        // own spelling: "github" comes back as "GitHub".
        QTest::newRow("other letter case") << "github"
                                           << "opened settings: GitHub"
                                           << "settings:GitHub";
    }
    void theSettingsRouteOpensASection()
    {
        QFETCH(QString, section);
        QFETCH(QString, message);
        QFETCH(QString, selection);
        startApp({});
        QMap<QString, QString> parameters;
        // The "no section" row must send no key at all, which is a different request from a
        // section key with an empty value.
        if (!section.isEmpty())
            parameters.insert(u"section"_qs, section);
        const NavigationResult opened = app().navigate(u"settings"_qs, parameters);
        QVERIFY(opened.success);
        QCOMPARE(opened.message, message);
        QVERIFY(app().waitForState(u"main.list"_qs, test::valueIs(u"einstellungen"_qs)));
        QVERIFY2(app().waitForState(u"main.selection"_qs, test::valueIs(selection)),
                 qPrintable(app().lastState(u"main.selection"_qs)));
    }

    // A section that does not exist is refused with the names that do; the window stays where it was.
    void anUnknownSectionIsRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::newRow("misspelt") << "Generl";
        // Names are matched against the route's list, where this section is called "Überwachte
        // Folder".
        QTest::newRow("the shown title instead of the route's name") << "Watched Folders";
        QTest::newRow("a tool page") << "scan";
    }
    void anUnknownSectionIsRefused()
    {
        QFETCH(QString, section);
        startApp({});
        // Starts from GitHub because it is not the default section: a refusal that fell back to
        // the default would show up as settings:Allgemein.
        QVERIFY(app().navigate(u"settings"_qs, {{u"section"_qs, u"GitHub"_qs}}).success);
        QVERIFY(app().waitForState(u"main.selection"_qs, test::valueIs(u"settings:GitHub"_qs)));
        const NavigationResult refused = app().navigate(u"settings"_qs, {{u"section"_qs, section}});
        QVERIFY(!refused.success);
        // The whole text is compared, so adding, renaming or reordering a section changes the
        // expected list here too.
        QCOMPARE(refused.message,
                 u"unknown settings section “"_qs + section
                     + u"”; valid sections: Allgemein, Überwachte Folder, KI-Provider, GitHub, "
                       u"Benachrichtigungen, Rovivo-Dienst, Tools, Mail, Phone, TRMNL, N3"_qs);
        // A fresh snapshot, taken after the refusal's answer: nothing moved.
        QVERIFY2(app().waitForState(u"main.selection"_qs, test::valueIs(u"settings:GitHub"_qs), 0),
                 qPrintable(app().lastState(u"main.selection"_qs)));
    }

    void theShortcutKeyFollowsTheSwitch_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("label");
        QTest::newRow("on") << true << "Ctrl+Alt+K";
        QTest::newRow("off") << false << "off";
    }
    void theShortcutKeyFollowsTheSwitch()
    {
        QFETCH(bool, on);
        QFETCH(QString, label);
        startApp({}, [on](WibbeltConfig& config) { config.appHotKeyOn = on; });
        // Read without waiting, so the key has to be in the state already received when the start
        // returns.
        QCOMPARE(app().lastState(u"hotkey.label"_qs), label);
        QVERIFY(app().navigate(u"settings"_qs, {{u"section"_qs, u"Allgemein"_qs}}).success);
        // The General pane's switch, and the shortcut's button only while it is on.
        const QString checked = on ? u"true"_qs : u"false"_qs;
        // The switch has the same label in both rows, so its checked value, compared as text, is
        // part of the match.
        QVERIFY(app().waitForNode([&checked](const UITopologyNode& node) {
            return node.role == u"checkbox"_qs && node.label == u"Open Tavrin From Anywhere"_qs
                && node.metadata.value(u"checked"_qs) == checked;
        }));
        // Looked up only after the switch was found. In the "off" row a pane not yet drawn would
        // lack the button as well and prove nothing.
        QCOMPARE(test::shows(app(), test::labelled(u"button"_qs, u"Ctrl+Alt+K"_qs)), on);
    }

    // The General pane names the program's own version and the MCP server built beside it, with
    // the development build's settings domain.
    void theGeneralPaneShowsTheBuild()
    {
        startApp({u"atlas"_qs});
        QVERIFY(app().navigate(u"settings"_qs).success);
        // Adjacent literals are joined at compile time, so the u prefix and the _qs suffix also
        // cover the version that the macro puts between them.
        QVERIFY(app().waitForNode(test::labelled(u"text"_qs, u"Version " TAVRIN_VERSION ""_qs)));
        // canonicalFilePath gives an empty string for a file that does not exist, so the next
        // check fails when the server has not been built.
        const QString server = QFileInfo(test::buildDir() + u"/brummholt_mcp/brummholt-mcp"_qs).canonicalFilePath();
        QVERIFY(!server.isEmpty());
        for (const QString& agent :
             {u"claude mcp add --scope user brummholt -- '"_qs, u"codex mcp add brummholt -- '"_qs})
            QVERIFY2(app().waitForNode(
                         test::labelled(u"text"_qs, agent + server + u"' --domain 'org.tavrin.Tavrin.dev'"_qs)),
                     qPrintable(agent));
        QVERIFY(app().waitForNode(test::labelled(u"text"_qs,
                                                 u"Applies only to the installed app, not to "
                                                 u"development or test builds."_qs)));
    }

    // The Rovivo service's settings reach the snapshot, and a switch flipped in its pane on
    // screen reaches the snapshot and the saved configuration.
    void maintenanceSettingsReachTheSnapshot()
    {
        // Berlin is one hour ahead of UTC in January, so 09:30:15 there is expected as 08:30:15Z
        // in the snapshot. Dates left unset are expected as "-".
        startApp({}, [](WibbeltConfig& config) {
            config.maintenance.lastDailyRun = QDateTime(QDate(2025, 1, 15), QTime(9, 30, 15),
                                                        QTimeZone(QByteArrayLiteral("Europe/Berlin")));
            config.maintenance.newThisWeek = 3;
        });
        const QMap<QString, QString> expected{
            {u"maintenance.enabled"_qs, u"true"_qs},     {u"maintenance.lastDailyRun"_qs, u"2025-01-15T08:30:15Z"_qs},
            {u"maintenance.lastWeeklyRun"_qs, u"-"_qs},  {u"maintenance.lastMonthlyRun"_qs, u"-"_qs},
            {u"maintenance.newThisWeek"_qs, u"3"_qs},    {u"maintenance.weeklyDigest"_qs, u"-"_qs},
            {u"maintenance.quarterlyAlerts"_qs, u"0"_qs}};
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(app().lastState(it.key()), it.value());

        QVERIFY(app().navigate(u"settings"_qs, {{u"section"_qs, u"Rovivo-Dienst"_qs}}).success);
        auto serviceSwitch = app().waitForNode(test::labelled(u"checkbox"_qs, u"Rovivo Service On"_qs));
        QVERIFY(serviceSwitch);
        serviceSwitch->metadata.insert(u"w"_qs, u"16"_qs); // on its box: the switch's row is wider than it reacts
        QVERIFY(app().click(*serviceSwitch));
        QVERIFY2(app().waitForState(u"maintenance.enabled"_qs, test::valueIs(u"false"_qs)),
                 qPrintable(app().lastState(u"maintenance.enabled"_qs)));
        QVERIFY(app().stop());
        // The test process has to take the development identifier to load the configuration that
        // the program saved. The result is kept in a variable and the identifier put back before
        // the check, because a failing QVERIFY returns at once and would leave the identifier set
        // for later tests.
        locations::setBundleIdentifier(locations::developmentBundleIdentifier());
        const bool saved = WibbeltConfig::load().maintenance.enabled;
        locations::setBundleIdentifier(std::nullopt);
        QVERIFY(!saved);
    }

private:
    void startApp(const QStringList& repositories, std::function<void(WibbeltConfig&)> configure = {})
    {
        RunningApp::Options options;
        options.repositories = repositories;
        options.configure = std::move(configure);
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
    }

    RunningApp& app() { return m_flow->app(); }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(SettingsBridgeTest)

#include "SettingsBridgeTest.moc"
