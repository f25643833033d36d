#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/Tavrin/Disk/DiskTrees.h"
#include "tests/Tavrin/Disk/Flow/DiskFlowSteps.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

std::function<bool(const UITopologyNode&)> labelHolds(const QStringList& parts)
{
    return [parts](const UITopologyNode& node) {
        const QString label = node.label.value_or(QString());
        return std::all_of(parts.begin(), parts.end(), [&label](const QString& part) { return label.contains(part); });
    };
}

} // namespace

// Dormant projects on the real program, as the steering sees them: a project only proposed to
// park has its build leftovers measured with the dormant ones, a stopped project's cache no longer counts
// as needed, and the Projects area leads to the leftovers page and names each project's build
// files.
class DormantProjectsFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup()
    {
        m_flow->reset();
        QDir(test::homeDir() + "/.cache").removeRecursively();
    }

    void whatRestsIsDormantOnEveryPage()
    {
        RunningApp::Options options;
        options.program = "Tavrin-rovivotest";
        // None is decided: the steering proposes to park them until a scan says more.
        options.repositories = {"comet", "delta", "pyweather"};
        options.configure = [](WibbeltConfig& config) { config.diskWatchEnabled = false; };
        QDir().mkpath(test::homeDir() + "/tmp");
        options.environment.insert("TMPDIR", test::homeDir() + "/tmp");
        RunningApp& app = m_flow->prepare(options);
        // The offers look into projects of 300 MB and more, the disk watch into those of 50 MB.
        for (const QStringList& project : {QStringList{"comet", "320M"}, QStringList{"delta", "70M"}}) {
            test::GitRepo::existing(app.projectPath(project[0]))
                .commit(".gitignore", "node_modules/\n", "ignore the packages");
            QVERIFY(test::allocated(app.projectPath(project[0]) + "/node_modules/big.bin", project[1]));
        }
        test::writeFile(app.watchFolder() + "/pyweather/requirements.txt", "requests\n");
        QVERIFY(test::allocated(test::homeDir() + "/.cache/pip/http/big.bin", "60M"));
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY2(app.waitForState("steering.delta",
                                  [](const QString& row) {
                                      return row.startsWith("proposal=park ") && row.contains(" decision=- ");
                                  }),
                 qPrintable(app.lastState("steering.delta")));
        for (const QStringList& decision : {QStringList{"pyweather", "stopp"}, QStringList{"comet", "weiter"}}) {
            const ActionResult decided = app.action("steeringDecide",
                                                    {{"project", decision[0]}, {"verdict", decision[1]}});
            QVERIFY2(decided.success, qPrintable(decided.message));
            QVERIFY(app.waitForState("steering." + decision[0], test::valueHas("decision=" + decision[1])));
        }
        QCOMPARE(test::measureAgainOnARoomyVolume(app), QString());
        QVERIFY(app.waitForState("storage.measure", test::valueHas("measured "), 180000));

        // The project without a decision rests by its proposal: its leftovers are measured as a
        // parked project's, and only the continued one's build files are offered on their own.
        QVERIFY2(app.waitForState("disk.project.delta", test::valueHas("leftovers=node_modules"), 30000),
                 qPrintable(app.lastState("disk.project.delta")));
        QVERIFY(app.waitForState("diskoffers.scanning", test::valueIs("false"), 60000));
        QVERIFY2(app.waitForState("diskoffers", test::valueHas(":comet"), 30000),
                 qPrintable(app.lastState("diskoffers") + " " + app.snapshot().value("steering.comet") + " "
                            + app.lastState("storage.measure")));
        QVERIFY2(app.lastState("diskoffers").contains("buildFiles:") && !app.lastState("diskoffers").contains(":delta"),
                 qPrintable(app.lastState("diskoffers")));

        // The stopped project's cache is needed by no active project, and the scan says what it found.
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "dev:cache"}}).success);
        QVERIFY2(app.waitForNode(labelHolds({"pip", "no active project needs this"})),
                 "the pip cache is still counted as needed");
        QVERIFY(!test::shows(app, labelHolds({"active: pyweather"})));
        static const QRegularExpression scanned("Developer space: [1-9][0-9]* items, [0-9]+ bytes could be freed");
        QVERIFY2(scanned.match(test::appLogText()).hasMatch(), "the scan is not logged");
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-dormant-caches"), QString());

        // The Projects area: the leftovers' page first, then each project with its build files.
        QVERIFY(app.navigate("main", {{"list", "mac"}, {"select", "disk:projekte"}}).success);
        const auto leftovers = app.waitForNode(labelHolds({"Build Leftovers of Dormant Projects", "safe to remove"}));
        QVERIFY2(leftovers, "no row leads to the build leftovers");
        QVERIFY2(app.waitForNode(labelHolds({"comet", "Continue · ", " build files"})),
                 "comet's build files are not named");
        QVERIFY(app.waitForNode(labelHolds({"delta", "Park"})));
        QCOMPARE(test::picturedAtBothSizes(*m_flow, "disk-area-projects-dormant"), QString());
        // The pictures resized the window: the row is looked up again where it stands now.
        const auto leftoversNow = app.waitForNode(
            labelHolds({"Build Leftovers of Dormant Projects", "safe to remove"}));
        QVERIFY2(leftoversNow, "the row to the build leftovers is gone after the pictures");
        QVERIFY(app.click(*leftoversNow));
        QCOMPARE(test::whyNotOnPage(app, "mac", test::valueIs("left:all")), QString());
        QVERIFY(app.waitForNode(labelHolds({"delta", "node_modules"})));
        QVERIFY(!m_flow->screenshot("disk-leftovers-proposed").isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }
};

TAVRIN_TEST(DormantProjectsFlowTest)
#include "DormantProjectsFlowTest.moc"
