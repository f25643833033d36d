#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/XScreen.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The main window at `size`, as the user would drag it.
bool toolsFlowResize(const QSize& size)
{
    QProcess xdotool;
    xdotool.start(u"xdotool"_qs,
                  {u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^Tavrin$"_qs, u"windowsize"_qs,
                   QString::number(size.width()), QString::number(size.height())});
    return xdotool.waitForFinished(10000) && xdotool.exitCode() == 0;
}

} // namespace

// The tool check and the scan page in the real program, driven through its automation bridge,
// with the fake tools of the test on its tool search path and the real ones of /usr/bin.
class ToolsFlowTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void theToolCheckListsInstalledAndMissingTools()
    {
        QVERIFY2(m_flow->start(QStringList{u"atlas"_qs}), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();

        // The fake gh answers with its version; Wrangler is nowhere on the path (yt-dlp may be).
        const ActionResult checked = app.action(u"toolCheck"_qs);
        QVERIFY2(checked.success, qPrintable(checked.message));
        static const QRegularExpression expected(
            u"^git=\\S+ claude=\\S+ npm=\\S+ gh=2\\.23\\.0 yt-dlp=\\S+ codex=\\S+ wrangler=missing$"_qs);
        QVERIFY2(expected.match(checked.message).hasMatch(), qPrintable(checked.message));
        QVERIFY(!checked.message.contains(u"git=missing"_qs));

        // The Tools section shows the same: GitHub CLI with its version, Wrangler to install.
        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"Tools"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return node.label == u"GitHub CLI 2.23.0"_qs; }));
        const auto install = app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"install-wrangler"_qs; });
        QVERIFY(install);
        QVERIFY(install->enabled);
        for (const auto& [size, name] : {std::pair{QSize(1440, 900), u"ToolsPane-1440x900"_qs},
                                         std::pair{QSize(1100, 700), u"ToolsPane-minimum"_qs}}) {
            QVERIFY(toolsFlowResize(size));
            QTRY_COMPARE_WITH_TIMEOUT(test::xscreen::windowGeometry(u"^Tavrin$"_qs).size(), size, 20000);
            QVERIFY(
                test::xscreen::save(test::xscreen::settledGrab(test::xscreen::windowGeometry(u"^Tavrin$"_qs)), name));
        }

        // "Install…" asks first, showing the exact command; "Cancel" runs nothing.
        QVERIFY(app.click(*app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"install-wrangler"_qs; })));
        const auto question = app.waitForNode(
            [](const UITopologyNode& node) { return node.label == u"Install Wrangler?"_qs; });
        QVERIFY2(question, "no question before the installation");
        QVERIFY(test::xscreen::save(test::xscreen::grab(), u"ToolsPane-question"_qs));
        const auto cancel = app.waitForNode([](const UITopologyNode& node) { return node.label == u"Cancel"_qs; });
        QVERIFY(cancel);
        QVERIFY(app.click(*cancel));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.accessibilityID == u"install-wrangler"_qs && node.enabled; }));
        QVERIFY(!app.waitForNode([](const UITopologyNode& node) { return node.accessibilityID == u"installOutput"_qs; },
                                 500));

        // The scan page, reached as the status bar's link reaches it, after the scan has ended.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"alle"_qs}, {u"select"_qs, u"tool:scan"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Close"_qs; }));
        for (const auto& [size, name] : {std::pair{QSize(1440, 900), u"ScanPage-1440x900"_qs},
                                         std::pair{QSize(1100, 700), u"ScanPage-minimum"_qs}}) {
            QVERIFY(toolsFlowResize(size));
            QTRY_COMPARE_WITH_TIMEOUT(test::xscreen::windowGeometry(u"^Tavrin$"_qs).size(), size, 20000);
            QVERIFY(
                test::xscreen::save(test::xscreen::settledGrab(test::xscreen::windowGeometry(u"^Tavrin$"_qs)), name));
        }
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(ToolsFlowTest)

#include "ToolsFlowTest.moc"
