#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <memory>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program, on a session bus of the test's without a permission store: an override the
// user gave a Flatpak app is listed among the app permissions, under the project whose manifest
// builds that app.
class FlatpakOverrideFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::PrivateSessionBus::start();
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void anOverrideIsListedUnderItsProject()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"chat"_qs}});
        test::writeFile(app.projectPath(u"chat"_qs) + u"/org.example.Chat.yml"_qs, "app-id: org.example.Chat\n");
        test::writeFile(test::homeDir() + u"/.local/share/flatpak/overrides/org.example.Chat"_qs,
                        "[Context]\nfilesystems=home;\n");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:freigaben"_qs}}).success);
        const auto row = app.waitForNode(
            [](const UITopologyNode& node) {
                return node.role == u"item"_qs && node.label && node.label->startsWith(u"org.example.Chat"_qs);
            },
            20000);
        QVERIFY2(row, "the app of the override is not listed");
        QVERIFY2(row->label->contains(u"project chat"_qs), qPrintable(*row->label));
        QVERIFY2(test::shows(app,
                             [](const UITopologyNode& node) {
                                 return node.label && node.label->contains(u"Full Disk Access"_qs);
                             }),
                 "the override's permission is not named");
        const ActionResult scanned = app.action(u"freigabenScan"_qs);
        QVERIFY2(scanned.success, qPrintable(scanned.message));
        QVERIFY2(scanned.message.startsWith(u"1 apps, "_qs), qPrintable(scanned.message));
        QVERIFY(!m_flow->screenshot(u"app-permissions-override"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(FlatpakOverrideFlowTest)
#include "FlatpakOverrideFlowTest.moc"
