#include "common/Locations.h"
#include "tests/Tavrin/Platform/NotificationStandIn.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::NotificationServiceStandIn;
using test::RunningApp;

namespace {

const QString project = QStringLiteral("My App");

struct CommandLine {
    // Stays at -1 when the process gave no result, which no test expects: they look for 0, 1 or 2.
    int status = -1;
    QString out;
    QString err;
};

// The program's own command line, as a user types it beside the running instance.
CommandLine runProgram(const QStringList& arguments)
{
    QProcess process;
    // The arguments go to the process as a list, without a shell, so "nothing like it" arrives as
    // one name. TAVRIN_BUILD_DIR must be set to the build directory, or the path points to the
    // root of the file system.
    process.start(qEnvironmentVariable("TAVRIN_BUILD_DIR") + QStringLiteral("/Tavrin/Tavrin"), arguments);
    // False for a program that could not start as well as for one still running after 20 seconds.
    // In the latter case the QProcess destructor kills it on return.
    if (!process.waitForFinished(20000))
        return {};
    // Trimmed of the closing line break, so that tests can compare whole sentences.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError()).trimmed()};
}

// A call to the running program's GNOME Shell search provider.
QDBusMessage searchProvider(const QString& method, const QVariantList& arguments)
{
    const QString service = locations::developmentBundleIdentifier();
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/tavrin/Tavrin/SearchProvider"),
                                                       QStringLiteral("org.gnome.Shell.SearchProvider2"), method);
    call.setArguments(arguments);
    // A plain Block is enough here because the provider runs in another process and does not need
    // this thread's event loop.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

// The position (from 1, the stand-in's id) of the first Notify call with this title whose body
// starts with `body`; 0 for none.
uint notificationOf(const QString& title, const QString& body)
{
    const std::vector<QVariantList> calls = NotificationServiceStandIn::notifyCalls();
    for (size_t i = 0; i < calls.size(); ++i) {
        // Positions 3 and 4 of a Notify call are its summary and its body. value() gives an empty
        // variant for a missing position, so a short call is passed over and does not crash the
        // search.
        if (calls[i].value(3).toString() == title && calls[i].value(4).toString().startsWith(body))
            return uint(i + 1);
    }
    return 0;
}

QVariantMap hintsOf(const QVariant& value)
{
    QVariantMap hints;
    // The hints come either still marshalled or already as a map, depending on how the call was
    // read back; both forms end up in the same map.
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> hints;
    else
        hints = value.toMap();
    // A value may still be wrapped in a QDBusVariant, which toInt() does not see through: it would
    // give 0 whatever the real urgency.
    for (QVariant& hint : hints) {
        if (hint.canConvert<QDBusVariant>())
            hint = hint.value<QDBusVariant>().variant();
    }
    return hints;
}

} // namespace

// The real program reaching out of its window: a gem notice on the desktop and its "Open
// Project" answer, the status of a project asked on the command line, and the project found by
// the desktop's search.
class DesktopReachFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;
    // Must be ready before the program starts, so that its notices have a receiver.
    std::unique_ptr<NotificationServiceStandIn> m_notifications;

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
        m_notifications = std::make_unique<NotificationServiceStandIn>();
        QTRY_VERIFY_WITH_TIMEOUT(m_notifications->ready(), 10000);
        RunningApp::Options options;
        options.repositories = {project, QStringLiteral("Other")};
        // Sets up the program without starting it. Its script directory is known from here on, and
        // the scripted answer has to be in place before start().
        RunningApp& app = m_flow->prepare(options);
        // The fast pass rates every project 90 of 100: a gem.
        QByteArray answer = test::readFile(test::fixturePath("claude/deep-analysis.jsonl"));
        // The score sits in JSON that is itself a string inside a JSON line, so its quotes carry
        // backslashes, and the pattern has to contain them.
        answer.replace("\\\"overall_gem_score\\\": 72", "\\\"overall_gem_score\\\": 90");
        // replace() does nothing when its pattern is absent. Without this check, a fixture with
        // another score would only show up later, as a notice that never comes.
        QVERIFY(answer.contains("overall_gem_score\\\": 90"));
        test::writeFile(app.claudeScript() + "/default.jsonl", answer);
        QVERIFY2(app.start(), qPrintable(app.error()));
    }
    void cleanupTestCase()
    {
        // The program goes before the notification service it talks to.
        m_flow.reset();
        m_notifications.reset();
    }

    void aGemNoticeOpensItsProject()
    {
        RunningApp& app = m_flow->app();
        QVERIFY(app.action("triage").success);
        const QString title = QStringLiteral("🔮 Tavrin found a gem");
        // Both projects are gems; the project's own notice comes first with its name.
        QTRY_VERIFY_WITH_TIMEOUT(notificationOf(title, project + "\n") != 0, 30000);
        const uint id = notificationOf(title, project + "\n");
        // Back from the id, which counts from 1, to the index in the list.
        const QVariantList notify = NotificationServiceStandIn::notifyCalls().at(id - 1);
        // The project's name, then the rating's note.
        QVERIFY2(notify.value(4).toString().startsWith(project + "\nA focused tool"),
                 qPrintable(notify.value(4).toString()));
        // Keys and labels alternate in one flat list, so the button appears as "OPEN_PROJECT"
        // followed by "Open Project". The key "default" stands for a click on the notice itself.
        const QStringList actions = notify.value(5).toStringList();
        QVERIFY2(actions.contains("OPEN_PROJECT") && actions.contains("Open Project") && actions.contains("default"),
                 qPrintable(actions.join(',')));
        QCOMPARE(hintsOf(notify.value(6)).value("urgency").toInt(), 0); // passive: low urgency

        // The user presses "Open Project" on the desktop.
        const QDBusMessage pressed = NotificationServiceStandIn::control(
            "EmitSignal",
            {NotificationServiceStandIn::service, "ActionInvoked", "us",
             QVariantList{QVariant::fromValue(QDBusVariant(id)),
                          QVariant::fromValue(QDBusVariant(QString("OPEN_PROJECT")))}});
        QCOMPARE(pressed.type(), QDBusMessage::ReplyMessage);
        // A project is selected by its UUID. QUuid is null for text that is not one, so other
        // routes keep the wait going.
        QVERIFY(app.waitForState("main.selection", [](const QString& route) { return !QUuid(route).isNull(); }));
        QVERIFY(app.waitForNode(test::windowOfClass("tavrin::MainWindowView")));
        QVERIFY(!m_flow->screenshot("gem-notice-project").isNull());
    }

    void theCommandLineAsksTheRunningInstance()
    {
        const CommandLine status = runProgram({"--status", "myapp"});
        QCOMPARE(status.status, 0);
        // Either wording is accepted, as the project may be proposed or already decided; the error
        // output is printed too if neither fits.
        QVERIFY2(status.out.startsWith(project + ": Tavrin proposes ")
                     || status.out.startsWith(project + ": you decided "),
                 qPrintable(status.out + " / " + status.err));
        QVERIFY(status.out.endsWith('.'));

        const CommandLine unknown = runProgram({"--status", "nothing like it"});
        // A lookup that fails gives exit status 1 and writes its sentence to the error output,
        // where a script can keep it apart from an answer.
        QCOMPARE(unknown.status, 1);
        QCOMPARE(unknown.err, QStringLiteral("No project matches “nothing like it”."));

        const CommandLine open = runProgram({"--open-decisions"});
        QCOMPARE(open.status, 0);
        // How many decisions are open is not fixed here, so the pattern takes none, one or
        // several. It is anchored at both ends and therefore also rejects extra output.
        QVERIFY2(QRegularExpression("^(No project waits for your decision\\.|1 project waits for your decision: .+\\.|"
                                    "[0-9]+ projects wait for your decision: .+\\.)$")
                     .match(open.out)
                     .hasMatch(),
                 qPrintable(open.out));
    }

    void theDesktopSearchFindsTheProject()
    {
        // Needed before the list of maps can be streamed out of the reply further down.
        qDBusRegisterMetaType<QList<QVariantMap>>();
        // The first publication follows the start-up's changes by ten seconds.
        QStringList ids;
        // The comma expression asks again on each poll and then tests the new list, so `ids` holds
        // the successful answer afterwards. The limit of 40 seconds leaves room for the ten-second
        // delay.
        QTRY_VERIFY_WITH_TIMEOUT(
            (ids = searchProvider("GetInitialResultSet", {QStringList{"myapp"}}).arguments().value(0).toStringList(),
             !ids.isEmpty()),
            40000);
        QCOMPARE(ids.size(), 1);
        // The id is a path that ends in the repository's name, so only its end can be compared.
        QVERIFY(ids.front().endsWith("/My App"));
        const QDBusMessage metas = searchProvider("GetResultMetas", {ids});
        QList<QVariantMap> read;
        metas.arguments().value(0).value<QDBusArgument>() >> read;
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.front().value("name").toString(), project);
    }

    void withoutTheProgramTheCommandLineSaysSo()
    {
        // Resets the fixture itself and not the pointer to it, so cleanupTestCase() still finds an
        // object to destroy.
        m_flow->reset();
        const CommandLine status = runProgram({"--status", "myapp"});
        QCOMPARE(status.status, 1);
        QCOMPARE(status.err, QStringLiteral("Tavrin is not running."));
        const CommandLine nameless = runProgram({"--status"});
        // Status 2 marks wrong usage, against 1 for a request that could not be met. The missing
        // name is what gets reported, although the program is not running either.
        QCOMPARE(nameless.status, 2);
        QCOMPARE(nameless.err, QStringLiteral("Usage: Tavrin --status NAME"));
    }
};

TAVRIN_TEST(DesktopReachFlowTest)
#include "DesktopReachFlowTest.moc"
