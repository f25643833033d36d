#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "XScreen.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

auto namedNode(const QString& name)
{
    return [name](const UITopologyNode& node) { return node.accessibilityID == name; };
}

} // namespace

// A callout typed into the Inbox of the real program: it is routed by the project's name, listed
// among the recently assigned ones, selected, and its page opens.
class CalloutFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::virtualDisplay, QSize(1440, 900));
        QVERIFY(m_flow->ready());
    }

    void cleanup() { m_flow->reset(); }

    void aTypedCalloutIsRoutedListedAndOpened()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"comet"_qs};
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"eingang"_qs}}).success);
        QVERIFY(app.waitForState(u"main.list"_qs, test::valueIs(u"eingang"_qs)));
        QVERIFY(app.waitForState(u"para.eingang"_qs, test::valueIs(u"0"_qs)));
        const auto field = app.waitForNode(namedNode(u"inboxDraft"_qs));
        QVERIFY2(field, "no capture field in the Inbox");
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"20"_qs, u"Idea for atlas: a dark mode"_qs}));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"Return"_qs}));

        QVERIFY2(app.waitForState(u"zuruf.lastTitle"_qs, test::valueHas(u"dark mode"_qs)),
                 qPrintable(app.lastState(u"zuruf.lastTitle"_qs) + u" "_qs + app.exitInfo()));
        QVERIFY2(app.waitForState(u"zuruf.lastProject"_qs, test::valueIs(u"atlas"_qs)),
                 qPrintable(app.lastState(u"zuruf.lastProject"_qs)));
        QCOMPARE(app.lastState(u"zuruf.lastBy"_qs), u"name"_qs);
        const QString route = u"find:"_qs + app.lastState(u"zuruf.lastId"_qs);
        QVERIFY2(app.waitForState(u"main.selection"_qs, test::valueIs(route)),
                 qPrintable(app.lastState(u"main.selection"_qs)));
        // Listed under the recently assigned ones, naming the project it went to.
        const auto row = app.waitForNode([](const UITopologyNode& node) {
            return node.kind == u"item"_qs && node.metadata.value(u"text"_qs).contains(u"dark mode"_qs);
        });
        QVERIFY2(row, "the new callout is not listed");
        QVERIFY(app.waitForNode(namedNode(u"calloutPage"_qs)));
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"To Claude Code"_qs)));
        QTest::qWait(400);
        QVERIFY(test::xscreen::save(test::xscreen::grab(), u"CalloutFlow-typed"_qs));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(CalloutFlowTest)

#include "CalloutFlowTest.moc"
