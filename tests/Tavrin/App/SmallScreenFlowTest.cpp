#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/XScreen.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

QRect placeOf(const UITopologyNode& node)
{
    return {node.metadata.value(u"x"_qs).toInt(), node.metadata.value(u"y"_qs).toInt(),
            node.metadata.value(u"w"_qs).toInt(), node.metadata.value(u"h"_qs).toInt()};
}

auto ofClass(const QString& className)
{
    return [className](const UITopologyNode& node) {
        return node.visible && node.metadata.value(u"class"_qs) == className;
    };
}

} // namespace

// The real program on a small screen: the main window opens inside it, also with a frame saved
// on a larger one, with the toolbar's last button, the status line and a project page's actions
// on the screen, the page scrolling where it must.
class SmallScreenFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theWindowFitsTheScreenItOpensOn_data()
    {
        QTest::addColumn<QSize>("screen");
        // The rows run in order on one HOME: the second restores the frame the first saved, on a
        // smaller screen.
        QTest::newRow("1024 x 700") << QSize(1024, 700);
        QTest::newRow("1024 x 600, the frame saved on the larger screen") << QSize(1024, 600);
    }
    void theWindowFitsTheScreenItOpensOn()
    {
        QFETCH(QSize, screen);
        BridgeFlowFixture flow(BridgeFlowFixture::Screen::virtualDisplay, screen);
        QVERIFY(flow.ready());
        QVERIFY2(flow.start(QStringList{u"atlas"_qs}), qPrintable(flow.error()));
        RunningApp& app = flow.app();
        const NavigationResult opened = app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}});
        QVERIFY2(opened.success, qPrintable(opened.message));
        QTRY_VERIFY_WITH_TIMEOUT(test::listRows(app).contains(u"atlas"_qs), 20000);
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}, {u"project"_qs, u"atlas"_qs}}).success);
        const QRect whole(QPoint(0, 0), screen);
        const auto window = app.waitForNode(test::windowOfClass(u"tavrin::MainWindowView"_qs));
        QVERIFY(window);
        QVERIFY2(whole.contains(placeOf(*window)),
                 qPrintable(u"window at %1,%2 %3 x %4"_qs.arg(placeOf(*window).x())
                                .arg(placeOf(*window).y())
                                .arg(placeOf(*window).width())
                                .arg(placeOf(*window).height())));
        for (const auto& [what, matches] :
             {std::pair<QString, std::function<bool(const UITopologyNode&)>>{
                  u"the toolbar's More"_qs,
                  [](const UITopologyNode& node) { return node.visible && node.label == u"More"_qs; }},
              {u"the status line"_qs, ofClass(u"tavrin::DetailStatusBar"_qs)},
              {u"the project's Delete…"_qs,
               [](const UITopologyNode& node) { return node.visible && node.label == u"Delete…"_qs; }}}) {
            const auto node = app.waitForNode(matches);
            QVERIFY2(node, qPrintable(what + u" is not shown"_qs));
            QVERIFY2(whole.contains(placeOf(*node)), qPrintable(what + u" lies beyond the screen"_qs));
        }
        QVERIFY(test::xscreen::save(test::xscreen::grab(),
                                    u"SmallScreenFlow-%1x%2"_qs.arg(screen.width()).arg(screen.height())));
    }
};

TAVRIN_TEST(SmallScreenFlowTest)
#include "SmallScreenFlowTest.moc"
