#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// A busy shell loop whose program is called "node" and that names the TypeScript server: the
// load page explains it as safe to stop. One of the two ignores SIGTERM.
class BusyNode final {
public:
    BusyNode(const QString& program, const QString& folder, bool ignoresTerm)
    {
        m_process.setWorkingDirectory(folder);
        const QString loop = ignoresTerm ? QStringLiteral("trap '' TERM; while :; do :; done")
                                         : QStringLiteral("while :; do :; done");
        m_process.start(program, {QStringLiteral("-c"), loop, QStringLiteral("node"), QStringLiteral("tsserver")});
    }
    ~BusyNode()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(BusyNode)

    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

// The project the busy pair of this run works in: its name is this run's alone.
QString pairsProject()
{
    return u"shop-"_qs + QString::number(QCoreApplication::applicationPid());
}

// The pair's line: "node ×2 in <project> (from …) — …".
bool nodeLine(const UITopologyNode& node)
{
    return node.role != u"button"_qs && node.label && node.label->startsWith(u"node ×2 in "_qs + pairsProject() + u' ');
}

// The group's line and the "Stop" drawn on its height, both from one look at the window: the
// load watch draws its rows anew each round, and a Stop looked up after the line may belong to
// rows drawn since.
std::optional<std::pair<UITopologyNode, UITopologyNode>> lineWithStop(RunningApp& app)
{
    const std::vector<UITopologyNode> nodes = app.topology();
    const auto line = std::ranges::find_if(nodes, nodeLine);
    if (line == nodes.end())
        return std::nullopt;
    const int y = line->metadata.value(u"y"_qs).toInt();
    for (const UITopologyNode& node : nodes) {
        if (node.role == u"button"_qs && node.label == u"Stop"_qs && node.screenID == line->screenID
            && std::abs(node.metadata.value(u"y"_qs).toInt() - y) < 24)
            return std::pair(*line, node);
    }
    return std::nullopt;
}

} // namespace

// The real program: the processor view of the load page lists two busy children of the test as
// one group, asks before stopping them, and ends both: the one that ignores SIGTERM by SIGKILL.
class ProcessStopFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void aGroupIsStoppedAfterTheQuestion()
    {
        QTemporaryDir folder;
        const QString program = folder.filePath(u"node"_qs);
        QVERIFY(QFile::copy(u"/bin/dash"_qs, program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        // The load page lists every process of the user's: the same busy pair of another run of
        // this test on the machine would join this one's group, or stand beside it under the same
        // name, and a Stop would end it. The pair works in a project of this run alone.
        const QString project = pairsProject();
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {project}});
        BusyNode leaves(program, app.projectPath(project), false);
        BusyNode ignores(program, app.projectPath(project), true);
        QVERIFY(leaves.process().waitForStarted() && ignores.process().waitForStarted());
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"mac:cpu"_qs}}).success);
        QVERIFY2(app.waitForNode(test::labelled(u"button"_qs, u"Measure Again"_qs), 20000), "no load page");
        // On a busy machine one measurement may miss them among the first five; a new measurement
        // is asked for only when the line is not there, since each one draws the rows anew.
        std::optional<UITopologyNode> line;
        for (int round = 0; round < 5 && !line; ++round) {
            line = app.waitForNode(nodeLine, 8000);
            if (line)
                break;
            if (const auto measure = app.waitForNode(test::labelled(u"button"_qs, u"Measure Again"_qs), 5000))
                app.click(*measure);
        }
        QVERIFY2(line, "the two busy children are not listed as one group");
        // The load watch's minute round may draw the rows anew between finding the button and
        // the click; a click that met a row drawn anew is made again on the new row.
        std::optional<UITopologyNode> confirm;
        for (int attempt = 0; attempt < 3 && !confirm; ++attempt) {
            std::optional<std::pair<UITopologyNode, UITopologyNode>> found;
            QVERIFY2(QTest::qWaitFor([&] { return (found = lineWithStop(app)).has_value(); }, 8000),
                     "the group offers no Stop");
            line = found->first;
            QVERIFY(app.click(found->second));
            confirm = app.waitForNode(
                [&](const UITopologyNode& node) {
                    return node.role == u"button"_qs && node.label == u"Stop"_qs && node.screenID != line->screenID;
                },
                10000);
        }
        QVERIFY2(confirm, "no question before stopping");
        QVERIFY2(test::shows(app, [](const UITopologyNode& node) { return node.label == u"Stop node ×2?"_qs; }),
                 "the question does not name the group");
        QVERIFY(!m_flow->screenshot(u"process-stop-question"_qs).isNull());
        QVERIFY(app.click(*confirm));
        QVERIFY(leaves.process().waitForFinished(15000));
        QVERIFY(ignores.process().waitForFinished(15000));
        QCOMPARE(ignores.process().exitStatus(), QProcess::CrashExit);
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Busy right now"_qs; }, 10000),
                 "the page is gone");
        QTRY_VERIFY_WITH_TIMEOUT(!test::shows(app, nodeLine), 15000);
        QVERIFY(!test::shows(app, [](const UITopologyNode& node) {
            return node.label && node.label->startsWith(u"Couldn’t stop it."_qs);
        }));
        QVERIFY(!m_flow->screenshot(u"process-stop-done"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(ProcessStopFlowTest)
#include "ProcessStopFlowTest.moc"
