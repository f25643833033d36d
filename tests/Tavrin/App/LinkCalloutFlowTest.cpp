#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

// A link callout on the real binary: Copy puts the link on the clipboard, Open shows it in the
// window's web page. The page runs the web engine, so this flow has a process of its own (the
// engine's settings in CMakeLists.txt); the other flows keep every check on the rest of the window.
class LinkCalloutFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void cleanup() { m_flow->reset(); }

    void copyAndOpenALink()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // the test bundle captures a callout
        options.repositories = {u"alpha"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        const QString link = u"https://example.org/a-tool-worth-trying"_qs;
        const ActionResult captured = app.action(u"captureCallout"_qs, {{u"text"_qs, link}});
        QVERIFY2(captured.success, qPrintable(captured.message));
        QVERIFY(app.waitForState(u"zuruf.lastId"_qs, [](const QString& id) { return !id.isEmpty(); }));
        const QString id = app.lastState(u"zuruf.lastId"_qs);
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"ressourcen"_qs}, {u"select"_qs, u"find:"_qs + id}}).success);
        const auto copy = app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"calloutCopy"_qs; });
        QVERIFY2(copy, "the link callout offers no Copy");
        QVERIFY(app.click(*copy));
        QVERIFY2(app.waitForState(u"status"_qs, valueHas(u"📋 Link copied"_qs)),
                 qPrintable(app.lastState(u"status"_qs)));
        QCOMPARE(m_flow->clipboardText(), link);
        const auto open = app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"calloutOpen"_qs; });
        QVERIFY2(open, "the link callout offers no Open");
        QVERIFY(app.click(*open));
        QVERIFY2(app.waitForState(u"main.selection"_qs, valueIs(u"tool:web"_qs)),
                 qPrintable(app.lastState(u"main.selection"_qs)));
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LinkCalloutFlowTest)
#include "LinkCalloutFlowTest.moc"
