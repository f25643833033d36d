#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/XScreen.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program through its automation bridge, three repositories in the watch folder, two
// of them paying through the same package: the brain page opens on its route, reads the
// package lists into a technology both projects share, and lists it in the list mode.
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
        const auto zoomIn = app.waitForNode([](const UITopologyNode& node) { return node.label == u"Zoom In"_qs; });
        QVERIFY(zoomIn);
        const auto map = app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"brainMap"_qs; });
        QVERIFY(map);
        // The map's upper half, away from the zoom buttons whose look follows the pointer.
        const QRect upper(map->metadata.value(u"x"_qs).toInt(), map->metadata.value(u"y"_qs).toInt(),
                          map->metadata.value(u"w"_qs).toInt(), map->metadata.value(u"h"_qs).toInt() / 2);
        QImage shown = test::xscreen::settledGrab(upper);
        for (int click = 0; click < 2; ++click) {
            QVERIFY(app.click(*zoomIn));
            QTRY_VERIFY2_WITH_TIMEOUT(test::xscreen::grab().copy(upper) != shown,
                                      "the map did not draw itself zoomed in", 20000);
            shown = test::xscreen::settledGrab(upper);
        }
        QVERIFY(!m_flow->screenshot(u"BrainFlow-map-zoomed"_qs).isNull());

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
