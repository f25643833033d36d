#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program finds a dev server started in one of its projects and counts it on the Still
// Running tile.
class RunningWorkFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void stillRunningShowsADevServerOfAProject()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        QProcess server;
        server.setWorkingDirectory(app.projectPath(u"shop"_qs));
        server.start(u"/usr/bin/python3"_qs, {u"-m"_qs, u"http.server"_qs, u"--bind"_qs, u"127.0.0.1"_qs, u"0"_qs});
        QVERIFY(server.waitForStarted());
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"laeuft"_qs}}).success);
        // The sweep finds the server: the list's tile counts it.
        const auto tile = app.waitForNode(
            [](const UITopologyNode& node) { return node.label == u"Still Running, 1"_qs; }, 30000);
        QVERIFY(!m_flow->screenshot(u"still-running-dev-server"_qs).isNull());
        QVERIFY2(tile, "the dev server was never counted in Still Running");
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
        server.kill();
        server.waitForFinished();
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(RunningWorkFlowTest)

#include "RunningWorkFlowTest.moc"
