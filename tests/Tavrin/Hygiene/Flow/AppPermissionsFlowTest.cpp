/*
 * Checks the real program's hygiene pages from outside: the test lays down files and a camera
 * permission, starts the program, drives it over the bridge and reads the results back. The bus,
 * the permission store and the fixture are set up once, in that order, and shared by all tests;
 * each test then prepares, starts and stops its own run of the program. Input files are written
 * before start(). What a click changes is checked in the interface or snapshot and, for the
 * permission and the clean-up trace, also in the store or the file itself.
 */
#include "common/Locations.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/HelperServer.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The portal uses one name for both the bus service and the interface, so this string serves twice
// in the call and once more when the setup waits for the service's owner.
const QString portalStore = u"org.freedesktop.impl.portal.PermissionStore"_qs;

// Blocks until the reply is there or the call times out. A failure comes back as a message of
// another type, not as an exception, so callers look at type() first. The session bus connection
// is opened once per process and kept, so the first call has to come after the private bus has
// started.
QDBusMessage callPortalStore(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        portalStore, u"/org/freedesktop/impl/portal/PermissionStore"_qs, portalStore, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message);
}

// The apps the store holds for the camera entry.
// A list row whose label begins with `prefix`.
std::function<bool(const UITopologyNode&)> itemStartingWith(const QString& prefix)
{
    // The prefix is captured by value because the predicate is used after this function has
    // returned. The label is optional and is tested before it is read: a node without one never
    // matches.
    return [prefix](const UITopologyNode& node) {
        return node.role == u"item"_qs && node.label && node.label->startsWith(prefix);
    };
}

// Gives the app ids joined by commas, in the sorted order of the map's keys, and an empty string
// when the entry has no app. A failed lookup gives the error text instead, so a wait for the empty
// string does not take an unanswered call for a finished revocation.
QString cameraApps()
{
    const QDBusMessage reply = callPortalStore(u"Lookup"_qs, {u"devices"_qs, u"camera"_qs});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return reply.errorMessage();
    // The first reply argument is a D-Bus dictionary from app id to its list of permissions; the
    // cast unpacks it and only the keys are used. With one app stored the result is
    // "org.example.Chat", without a comma.
    return qdbus_cast<QMap<QString, QStringList>>(reply.arguments().constFirst()).keys().join(u',');
}

} // namespace

// The real program, on a session bus of the test's with the desktop's own permission store:
// a camera permission set by the test is listed under the apps that are gone and revoked after
// its question; This Computer shows the security rows and the other machines of a fleet folder.
class AppPermissionsFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The store claims its name on the session bus, so the bus has to be up before the store
        // is launched.
        test::PrivateSessionBus::start();
        // The shell prints its line and then becomes the store through exec, so no shell stays in
        // between. The store itself need not print anything for the helper to have a first line.
        m_store = std::make_unique<test::HelperServer>(
            u"sh"_qs, QStringList{u"-c"_qs, u"echo started; exec /usr/libexec/xdg-permission-store --replace"_qs},
            10000);
        // This line is printed before the store runs, so it only proves that the shell started.
        // That the store can be called is known once its name has an owner, which the next line
        // waits for.
        QCOMPARE(m_store->firstLine(), QByteArray("started"));
        QTRY_VERIFY_WITH_TIMEOUT(test::PrivateSessionBus::hasOwner(portalStore), 10000);
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void aPermissionIsListedAndRevoked()
    {
        // The arguments are the table, whether to create it if missing, the entry's id, the app
        // and its permissions. The permission is set before the program starts, so the first
        // listing already has it.
        QVERIFY(callPortalStore(u"SetPermission"_qs,
                                {u"devices"_qs, true, u"camera"_qs, u"org.example.Chat"_qs, QStringList{u"yes"_qs}})
                    .type()
                == QDBusMessage::ReplyMessage);
        // Reading the entry back first shows that the app really was in the store; otherwise the
        // empty result expected after revoking would prove nothing.
        QCOMPARE(cameraApps(), u"org.example.Chat"_qs);
        QTemporaryDir fleet;
        // The two files describe the same machine under the key "mini": this one its system and
        // disk, the next one that it is online. That key returns below in the selection
        // "fleet:mini" and in the snapshot value. The folder lives until the end of the method, so
        // it outlasts the running program.
        test::writeFile(fleet.filePath(u"health.json"_qs),
                        R"j({"mini":{"os":"Debian 12","disk":{"volumes":[{"free_gb":245.4,"used_pct":52}]}}})j");
        test::writeFile(fleet.filePath(u"deliveries.json"_qs), R"j({"mini":{"online":true}})j");
        RunningApp& app = m_flow->prepare(
            RunningApp::Options{.environment = {{u"BRUMMHOLT_FLEET_DIR"_qs, fleet.path()}}});
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:freigaben"_qs}}).success);
        // The generous wait covers the program's start and its first look at the permissions. The
        // row is only proof of the listing; the click further down finds the row again by its
        // label.
        const auto row = app.waitForNode(itemStartingWith(u"org.example.Chat"_qs), 30000);
        QVERIFY2(row, "the app with the camera permission is not listed");
        const ActionResult scanned = app.action(u"freigabenScan"_qs);
        QVERIFY(scanned.success);
        // Only the beginning of the message is compared, so the count of apps is fixed while the
        // rest may vary. One app was stored, hence "1 apps, ".
        QVERIFY2(scanned.message.startsWith(u"1 apps, "_qs), qPrintable(scanned.message));
        QCOMPARE(app.snapshot().value(u"freigaben.apps"_qs), u"1"_qs);
        QVERIFY(!m_flow->screenshot(u"app-permissions"_qs).isNull());

        // The row's button ends in an ellipsis and the question's does not, so the plain label
        // stands for the open question. clickInRow gets this check to learn whether its click had
        // the wanted effect.
        const auto asks = [&app] {
            return app.waitForNode(test::labelled(u"button"_qs, u"Revoke"_qs), 5000).has_value();
        };
        QVERIFY2(test::clickInRow(app, itemStartingWith(u"org.example.Chat"_qs), u"Revoke…"_qs, asks),
                 "the app's row offers no revoking");
        const auto confirm = app.waitForNode(test::labelled(u"button"_qs, u"Revoke"_qs));
        QVERIFY(confirm);
        QVERIFY(!m_flow->screenshot(u"app-permissions-question"_qs).isNull());
        QVERIFY(app.click(*confirm));
        // The click returns before the permission is gone, so both results are polled. The store
        // goes from "org.example.Chat" to the empty string, and the program's own count from "1"
        // to "0"; checking just one would miss a list that is out of step with the store.
        QTRY_COMPARE_WITH_TIMEOUT(cameraApps(), QString(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(app.snapshot().value(u"freigaben.apps"_qs), u"0"_qs, 10000);

        // This Computer: the security rows in their open area, then the machine of the fleet
        // folder, whose selection opens the other machines' area.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:freigaben"_qs}}).success);
        QVERIFY2(app.waitForNode(itemStartingWith(u"Autostart"_qs), 20000), "no security rows");
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"fleet:mini"_qs}}).success);
        QVERIFY2(app.waitForNode(itemStartingWith(u"mini"_qs), 20000), "the other machines' area shows no machine");
        // The scan counts the machines of the fleet folder: both files name only "mini", so the
        // answer is "1 machines".
        const ActionResult machines = app.action(u"fleetScan"_qs);
        QVERIFY(machines.success);
        QCOMPARE(machines.message, u"1 machines"_qs);
        // The machine's name also stands in its row, so the page itself is recognised by a heading
        // of its own.
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"Right now"_qs; }, 20000),
                 "the machine's page is not shown");
        QVERIFY(app.snapshot().value(u"fleet.machines"_qs).startsWith(u"mini:"_qs));
        QVERIFY(!m_flow->screenshot(u"this-computer-security-fleet"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // Left to Clear lists a project's traces from the clean-up file; ticking the last one off
    // clears it.
    void leftToClearTicksATraceOff()
    {
        // The project's path is known once the run is prepared, which allows the clean-up file to
        // name it before the program starts.
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        const QString shop = app.projectPath(u"shop"_qs);
        const QString file = locations::supportDir() + u"/cleanup.json"_qs;
        // One entry with one open trace, so the count starts at "1" and a single Done brings it to
        // "0". The path written here has to be the one in the selection "clean:" plus path, which
        // is why both come from the same variable.
        test::writeFile(
            file,
            R"j({"entries":[{"projectName":"shop","projectPath":")j" + shop.toUtf8()
                + R"j(","foreign":false,"traces":[{"provider":"Fly.io","detail":"App shop-api",)j"
                  R"j("ref":"shop-api","action":"Delete the app and its volumes",)j"
                  "\"link\":\"https://fly.io/apps/shop-api\",\"command\":\"fly apps destroy shop-api\"}]}]}");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"abraeumen"_qs}, {u"select"_qs, u"clean:"_qs + shop}}).success);
        // The row's label joins the trace's provider and detail with a colon: "Fly.io" and "App
        // shop-api" give "Fly.io: App shop-api".
        const auto row = app.waitForNode(itemStartingWith(u"Fly.io: App shop-api"_qs), 20000);
        QVERIFY2(row, "the trace is not on the project's clean-up page");
        QCOMPARE(app.snapshot().value(u"cleanup.open"_qs), u"1"_qs);
        QVERIFY(!m_flow->screenshot(u"left-to-clear"_qs).isNull());
        const std::optional<UITopologyNode> done = test::buttonInRow(app, *row, u"Done"_qs);
        QVERIFY2(done, "the trace offers no Done");
        QVERIFY(app.click(*done));
        QVERIFY2(app.waitForNode([](const UITopologyNode& node) { return node.label == u"All cleared."_qs; }, 10000),
                 "the page did not clear");
        // The file as the test wrote it has no "resolved", so its appearance shows that the
        // program saved the tick. It is polled because the page may change before the file is
        // written.
        QTRY_VERIFY_WITH_TIMEOUT(test::readFile(file).contains("\"resolved\""), 10000);
        QCOMPARE(app.snapshot().value(u"cleanup.open"_qs), u"0"_qs);
        QVERIFY(!m_flow->screenshot(u"left-to-clear-cleared"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // End of Day, shown and checked through the bridge: the list says what the day left; with
    // no project touched today, so.
    void endOfDayIsChecked()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"feierabend"_qs}}).success);
        const ActionResult checked = app.action(u"eveningCheck"_qs);
        QVERIFY2(checked.success, qPrintable(checked.message));
        // The repository is there but the day left nothing on the list, so the check succeeds with
        // a count of zero.
        QCOMPARE(checked.message, u"0 open"_qs);
        // A load sample through the bridge: without a busy streak it only samples.
        const ActionResult sampled = app.action(u"loadSample"_qs);
        QVERIFY(sampled.success);
        QCOMPARE(sampled.message, u"sampled"_qs);
        // The text is matched with its typographic apostrophe; a straight one would not be found.
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.label && node.label->startsWith(u"You haven’t touched any project today."_qs);
                     },
                     20000),
                 "the list does not say that nothing was touched");
        QVERIFY(!m_flow->screenshot(u"end-of-day"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // Without Git lists a plain folder of the watch folder and opens its page.
    void withoutGitListsAPlainFolder()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        // The plain folder is made beside the repository: the parent of "shop" is the watch
        // folder, so "notes" becomes its sibling. It has a file but no Git history, and it is
        // written before the start so that the first listing finds it.
        const QString notes = QFileInfo(app.projectPath(u"shop"_qs)).path() + u"/notes"_qs;
        test::writeFile(notes + u"/todo.txt"_qs, "x\n");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"ohneGit"_qs}}).success);
        const auto row = app.waitForNode(itemStartingWith(u"notes"_qs), 20000);
        QVERIFY2(row, "the plain folder is not listed");
        QVERIFY(app.click(*row));
        QVERIFY2(app.waitForNode(
                     [](const UITopologyNode& node) {
                         return node.label && node.label->startsWith(u"This folder has no Git history"_qs);
                     },
                     10000),
                 "the folder's page is not shown");
        // The notice about the missing history comes first; this second label shows that the page
        // also says when the folder changed.
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.label && node.label->startsWith(u"changed "_qs); }, 10000));
        QVERIFY(!m_flow->screenshot(u"without-git"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    // Members are destroyed in reverse order, so the fixture goes first and the store is still
    // there while it does.
    std::unique_ptr<test::HelperServer> m_store;
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

// The class with Q_OBJECT is declared in a .cpp, so its generated meta-object code has to be
// included here, after the class; without it the program would not link.
TAVRIN_TEST(AppPermissionsFlowTest)
#include "AppPermissionsFlowTest.moc"
