/*
 * Asks the real program to open the Leitstand, once with an empty fleet folder and once with a
 * folder that names a brain machine. Each test fills its own temporary folder, hands it over
 * through the environment and reads the action's result. The folder has to outlive the program, so
 * each test stops the program before its folder goes out of scope.
 */
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program: "openLeitstand" reads the fleet folder anew and shows the control room of
// the brain machine in the program's web page; without a fleet there is nothing to show.
class LeitstandFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void withoutAFleetThereIsNoLeitstand()
    {
        // The folder exists but is empty, so the test covers a fleet without machines and not a
        // missing folder.
        QTemporaryDir fleet;
        RunningApp& app = m_flow->prepare(RunningApp::Options{
            .repositories = {u"shop"_qs}, .environment = {{u"BRUMMHOLT_FLEET_DIR"_qs, fleet.path()}}});
        QVERIFY2(app.start(), qPrintable(app.error()));
        const ActionResult opened = app.action(u"openLeitstand"_qs);
        // The action has to report failure together with its reason; the program keeps running and
        // is stopped as usual.
        QVERIFY(!opened.success);
        QCOMPARE(opened.message, u"no Leitstand"_qs);
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    void theBrainMachinesDashboardIsShown()
    {
        QTemporaryDir fleet;
        test::writeFile(fleet.filePath(u"health.json"_qs),
                        R"j({"mini":{"os":"Debian 12","disk":{"volumes":[{"free_gb":245.4,"used_pct":52}]}}})j");
        test::writeFile(fleet.filePath(u"deliveries.json"_qs), R"j({"mini":{"online":true}})j");
        // This file picks the brain machine by the key it has in the other two files and gives its
        // address. The address ends in a slash, and the action's answer is that address with
        // "dashboard" added.
        test::writeFile(fleet.filePath(u"brain.json"_qs), "{\"machine\":\"mini\",\"url\":\"http://127.0.0.1:9/\"}");
        RunningApp& app = m_flow->prepare(RunningApp::Options{
            .repositories = {u"shop"_qs}, .environment = {{u"BRUMMHOLT_FLEET_DIR"_qs, fleet.path()}}});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}}).success);
        const ActionResult opened = app.action(u"openLeitstand"_qs);
        QVERIFY2(opened.success, qPrintable(opened.message));
        QCOMPARE(opened.message, u"http://127.0.0.1:9/dashboard"_qs);
        // Only the label is awaited: the test starts no server at that address, so it does not
        // depend on the page's content.
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Leitstand"_qs; }, 20000),
                 "the web page does not show the control room");
        QVERIFY(!m_flow->screenshot(u"leitstand"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LeitstandFlowTest)
#include "LeitstandFlowTest.moc"
