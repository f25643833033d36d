/*
 * Checks how the real program lists and revokes the permissions that Flatpak override files give
 * to apps. The tests write override files for the user and for the machine, start the program,
 * open the app permissions and compare rows, status line and files. Both run on one private bus
 * and one home folder, so the second test writes the user's override anew, with other contents.
 * The user's file is changed by revoking, the machine's has to stay as it was.
 */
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
        // Only the bus is started, with no permission store on it, so the app listed below can
        // come only from its override. The bus comes before the fixture so that the program finds
        // it.
        test::PrivateSessionBus::start();
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void anOverrideIsListedUnderItsProject()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"chat"_qs}});
        // The app id in the manifest is also the name of the override file written next; this
        // shared id is what ties the app to the project "chat".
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
        // The row names the project, which shows that the manifest was matched and not merely that
        // the override was found.
        QVERIFY2(row->label->contains(u"project chat"_qs), qPrintable(*row->label));
        // The override's filesystems=home appears on the page as "All Files".
        QVERIFY2(
            test::shows(app,
                        [](const UITopologyNode& node) { return node.label && node.label->contains(u"All Files"_qs); }),
            "the override's permission is not named");
        const ActionResult scanned = app.action(u"freigabenScan"_qs);
        QVERIFY2(scanned.success, qPrintable(scanned.message));
        // One override file stands for one app, so the count is 1 even without a permission store.
        QVERIFY2(scanned.message.startsWith(u"1 apps, "_qs), qPrintable(scanned.message));
        QVERIFY(!m_flow->screenshot(u"app-permissions-override"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // Revoking takes the user's override back in its file and says so; what the machine's
    // override grants stays, and the status says who can change it.
    void revokingTakesTheOverrideBack()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"chat"_qs}});
        const QString user = test::homeDir() + u"/.local/share/flatpak/overrides/org.example.Chat"_qs;
        // The machine's overrides are kept in a folder below the test's home, so no administrator
        // rights are needed to write one.
        const QString machine = test::homeDir() + u"/.flatpak-system/overrides/org.example.Notes"_qs;
        // Two of the three values are to be revoked, devices=all and the pulseaudio socket;
        // wayland is there to show what is left alone.
        test::writeFile(user, "[Context]\ndevices=all;\nsockets=pulseaudio;wayland;\n");
        test::writeFile(machine, "[Context]\ndevices=all;\n");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:freigaben"_qs}}).success);
        // Does the whole way for one app: finds its row, opens the question and confirms it.
        // Returns false when a step fails; true only says that the confirmation was clicked, so
        // the outcome has to be read from the status line and the file.
        const auto revoke = [&](const QString& client) {
            // The list is laid out again after the last change: the row is found where it is now.
            const auto asks = [&app] {
                return app.waitForNode(test::labelled(u"button"_qs, u"Revoke"_qs), 5000).has_value();
            };
            if (!test::clickInRow(
                    app,
                    [client](const UITopologyNode& node) {
                        return node.role == u"item"_qs && node.label && node.label->startsWith(client);
                    },
                    u"Revoke…"_qs, asks))
                return false;
            const auto confirm = app.waitForNode(test::labelled(u"button"_qs, u"Revoke"_qs));
            return confirm && app.click(*confirm);
        };
        QVERIFY2(revoke(u"org.example.Chat"_qs), "the user's override offers no revoke");
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"org.example.Chat: 2 permissions revoked"_qs), 20000),
                 qPrintable(app.lastState(u"status"_qs)));
        // Of the sockets only pulseaudio is taken out, so "pulseaudio;wayland;" becomes
        // "wayland;", while the devices line goes entirely because nothing is left in it. Those
        // are the 2 permissions the status counts.
        QCOMPARE(test::readFile(user), QByteArray("[Context]\nsockets=wayland;\n"));
        QVERIFY2(revoke(u"org.example.Notes"_qs), "the machine's override offers no revoke");
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"which only an administrator can change"_qs), 20000),
                 qPrintable(app.lastState(u"status"_qs)));
        // The status of the first app did contain "revoked". The wait above makes sure that the
        // new message has replaced it, so this checks the machine's case and not the older text.
        QVERIFY2(!app.lastState(u"status"_qs).contains(u"revoked"_qs), qPrintable(app.lastState(u"status"_qs)));
        QCOMPARE(test::readFile(machine), QByteArray("[Context]\ndevices=all;\n"));
        QVERIFY(!m_flow->screenshot(u"app-permissions-machine-override"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(FlatpakOverrideFlowTest)
#include "FlatpakOverrideFlowTest.moc"
