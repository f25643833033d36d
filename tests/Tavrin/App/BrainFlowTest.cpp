#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/XScreen.h"

#include <QPainter>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

QRect rectOf(const UITopologyNode& node)
{
    return {node.metadata.value(u"x"_qs).toInt(), node.metadata.value(u"y"_qs).toInt(),
            node.metadata.value(u"w"_qs).toInt(), node.metadata.value(u"h"_qs).toInt()};
}

} // namespace

// The real program through its automation bridge, three repositories in the watch folder, two
// of them paying through the same package: the brain page opens on its route, reads the
// package lists into a technology both projects share, zooms in and out at its buttons, and lists
// it in the list mode.
class BrainFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void theBrainShowsTheTechnologyOfThePackageLists()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"borealis"_qs, u"comet"_qs};
        RunningApp& app = m_flow->prepare(options);
        test::writeFile(app.projectPath(u"atlas"_qs) + u"/package.json"_qs, R"({"dependencies":{"stripe":"^14"}})");
        test::writeFile(app.projectPath(u"borealis"_qs) + u"/package.json"_qs,
                        R"({"devDependencies":{"stripe":"^14"}})");
        QVERIFY2(app.start(), qPrintable(app.error()));

        const NavigationResult opened = app.navigate(u"brain"_qs);
        QVERIFY2(opened.success, qPrintable(opened.message));
        const auto summary = app.waitForNode([](const UITopologyNode& node) {
            return node.accessibilityID == u"brainSummary"_qs
                && node.label == u"3 projects · 1 technology · no themes yet"_qs;
        });
        QVERIFY(summary);
        QVERIFY(m_flow->picturesAtBothSizes(u"BrainFlow-map"_qs).isEmpty());
        // The map's zoom buttons answer through the bridge as a user's click.
        const auto zoomIn = app.waitForNode(test::labelled(u"button"_qs, u"Zoom In"_qs));
        QVERIFY(zoomIn);
        const auto zoomOut = app.waitForNode(test::labelled(u"button"_qs, u"Zoom Out"_qs));
        QVERIFY(zoomOut);
        const auto map = app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"brainMap"_qs; });
        QVERIFY(map);
        const auto panel = app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"brainZoom"_qs; });
        QVERIFY(panel);
        // The whole map but its zoom buttons, whose look follows the pointer. The layout follows
        // the projects' paths, which differ from run to run: fitted, the map shows every node,
        // and zoomed in about its centre every node off the centre moves, so the picture changes
        // whatever the layout (a part of the map may hold no node at all). Zoomed out again, the
        // map is drawn as it was fitted.
        const QRect area = rectOf(*map);
        const QRect buttons = rectOf(*panel).translated(-area.topLeft());
        const auto withoutButtons = [&buttons](QImage picture) {
            QPainter(&picture).fillRect(buttons, Qt::black);
            return picture;
        };
        const QImage fitted = withoutButtons(test::xscreen::settledGrab(area));
        const auto drawn = [&] { return withoutButtons(test::xscreen::grab().copy(area)); };
        QVERIFY(app.click(*zoomIn));
        QVERIFY2(QTest::qWaitFor([&] { return drawn() != fitted; }, 20000), "the map did not draw itself zoomed in");
        QVERIFY(!m_flow->screenshot(u"BrainFlow-map-zoomed"_qs).isNull());
        QVERIFY(app.click(*zoomOut));
        QVERIFY2(QTest::qWaitFor([&] { return drawn() == fitted; }, 20000),
                 "the map did not draw itself fitted again when zoomed out");

        const auto list = app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"brainModeList"_qs; });
        QVERIFY(list);
        QVERIFY(app.click(*list));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return node.label == u"stripe"_qs; }));
        QVERIFY(!m_flow->screenshot(u"BrainFlow-list"_qs).isNull());
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(BrainFlowTest)
#include "BrainFlowTest.moc"
