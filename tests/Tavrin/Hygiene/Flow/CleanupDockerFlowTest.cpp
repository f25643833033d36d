/*
 * Lets the real program remove a deleted project's Docker leftovers from a simulated engine, and
 * checks both the page and the engine afterwards. The test gives the engine one container and one
 * volume, describes the same two in the clean-up file, and starts the program with the engine's
 * tool first on its search path. The removal then goes from the row's button through the question
 * to the engine, and the page clears last. Engine, clean-up file and project path have to agree on
 * names, or the trace would point at nothing.
 */
#include "common/Locations.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/FakeDockerEngine.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program's clean-up page removes a deleted project's Docker leftovers after its
// question, and ticks the trace off once nothing of it is left.
class CleanupDockerFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void dockerLeftoversGoAfterTheQuestion()
    {
        // Declared before the program is prepared because its folders go into the environment, and
        // local to the method, so it lasts until after the program has stopped.
        test::FakeDockerEngine docker;
        RunningApp::Options options{.repositories = {u"shop"_qs}};
        options.environment.insert(u"FAKE_DOCKER_DIR"_qs, docker.stateFolder());
        // The folders are searched from left to right, so the engine's own tool is found ahead of
        // a docker installed in /usr/bin.
        options.environment.insert(u"TAVRIN_TOOL_PATH"_qs,
                                   docker.toolFolder() + u':' + test::homeDir() + u"/fake-tools:/usr/bin:/bin"_qs);
        RunningApp& app = m_flow->prepare(options);
        const QString shop = app.projectPath(u"shop"_qs);
        // Container and volume both belong to the compose project "shop"; the volume is tied to it
        // by the same label that the trace names.
        docker.addComposeContainer(u"shop-web-1"_qs, u"shop"_qs, shop);
        docker.addVolume(u"shop_db"_qs, u"com.docker.compose.project"_qs, u"shop"_qs);
        // The "docker" part lists what the removal is about: the label and its value, one
        // container and one volume, the same names as in the engine. The volume is marked as
        // removable, so the test expects it to go too. The file has to be there before the program
        // starts.
        test::writeFile(
            locations::supportDir() + u"/cleanup.json"_qs,
            R"j({"entries":[{"projectName":"shop","projectPath":")j" + shop.toUtf8()
                + R"j(","foreign":false,"traces":[{"provider":"Docker","detail":"shop: 1 container, 1 volume",)j"
                  R"j("ref":"shop","action":"Local, but without a Trash — volumes hold data",)j"
                  R"j("command":"docker compose -p shop down","docker":{"label":"com.docker.compose.project",)j"
                  R"j("name":"shop","containers":["shop-web-1"],"volumes":["shop_db"],"volumesRemovable":true}}]}]})j");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"abraeumen"_qs}, {u"select"_qs, u"clean:"_qs + shop}}).success);
        const auto row = app.waitForNode(
            [](const UITopologyNode& node) {
                return node.role == u"item"_qs && node.label && node.label->startsWith(u"Docker: shop"_qs);
            },
            20000);
        QVERIFY2(row, "the Docker trace is not on the project's clean-up page");
        // The trace does carry a command, but a trace with a "docker" part is expected to offer
        // the removal instead of a command to copy.
        QVERIFY2(!test::buttonInRow(app, *row, u"Copy Command"_qs), "the command is offered in place of a removal");
        QVERIFY2(test::buttonInRow(app, *row, u"Remove…"_qs), "the Docker trace offers no removal");
        QVERIFY(!m_flow->screenshot(u"clean-up-docker"_qs).isNull());
        // The button in the question has no ellipsis, so finding it means that the question is
        // open and nothing has been removed yet.
        const auto asks = [&app] {
            return app.waitForNode(test::labelled(u"button"_qs, u"Remove"_qs), 5000).has_value();
        };
        QVERIFY2(test::clickInRow(
                     app,
                     [](const UITopologyNode& node) {
                         return node.role == u"item"_qs && node.label && node.label->startsWith(u"Docker: shop"_qs);
                     },
                     u"Remove…"_qs, asks),
                 "no question before the removal");
        const auto confirm = app.waitForNode(test::labelled(u"button"_qs, u"Remove"_qs));
        QVERIFY2(confirm, "no question before the removal");
        QVERIFY(app.click(*confirm));
        // The page clears only after the leftovers are gone, so this wait comes first and the
        // engine's lists can then be compared at once, without polling.
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"All cleared."_qs; }, 20000),
                 "the trace stayed");
        // The cleared page is the program's word; the engine's own lists show that both the
        // container and the volume really went.
        QCOMPARE(docker.containers(), QStringList{});
        QCOMPARE(docker.volumes(), QStringList{});
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(CleanupDockerFlowTest)
#include "CleanupDockerFlowTest.moc"
