/*
 * Runs small Python servers and hand-written settings files against the program, and checks what
 * it reports as well as what it does to them. The tests put their processes or files in place
 * first, then start the program and wait until the window or a bridge key shows the finding. Where
 * a test presses a button, the effect is also read from outside the program, from the QProcess of
 * the child or from the file on disk, so a message alone does not pass. They share one fixture,
 * whose prepare gives each test the program it starts and stops.
 */
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program finds a dev server started in one of its projects, counts it on the Still
// Running tile, lists it with its port and, asked to, stops it: TERM, and KILL for one that
// ignores TERM.
class RunningWorkFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        // A failed check in initTestCase makes Qt Test skip the test functions, so they can use
        // m_flow without checking it.
        QVERIFY(m_flow->ready());
    }

    void stillRunningShowsAndStopsTheDevServersOfAProject()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        const QString shop = app.projectPath(u"shop"_qs);
        QProcess server;
        server.setWorkingDirectory(shop);
        // Port 0 lets the kernel pick a free port, so the test cannot collide with a server
        // already on the machine. The number therefore differs from run to run, and the checks
        // below match it by pattern only.
        server.start(u"/usr/bin/python3"_qs, {u"-m"_qs, u"http.server"_qs, u"--bind"_qs, u"127.0.0.1"_qs, u"0"_qs});
        QVERIFY(server.waitForStarted());
        // A second one in the same folder that shrugs off TERM.
        QTemporaryDir scripts;
        // The script lies outside the project. Only the working directory set below ties this
        // server to shop.
        const QString stubborn = scripts.filePath(u"stubborn.py"_qs);
        test::writeFile(stubborn,
                        "import signal, http.server\n"
                        "signal.signal(signal.SIGTERM, signal.SIG_IGN)\n"
                        "http.server.HTTPServer(('127.0.0.1', 0), http.server.SimpleHTTPRequestHandler)"
                        ".serve_forever()\n");
        QProcess deaf;
        deaf.setWorkingDirectory(shop);
        deaf.start(u"/usr/bin/python3"_qs, {stubborn});
        QVERIFY(deaf.waitForStarted());
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"laeuft"_qs}}).success);
        // The sweep finds both: the tile counts their project, its row names them.
        const auto tile = app.waitForNode(
            [](const UITopologyNode& node) { return node.label == u"Still Running, 1"_qs; }, 30000);
        QVERIFY2(tile, "the dev servers were never counted in Still Running");
        // Its row opens the project's page, whose running section names both with their ports.
        const auto row = app.waitForNode([](const UITopologyNode& node) {
            // The navigation above named a list but no row, so this also checks that the project's
            // row is selected without a click.
            return node.role == u"item"_qs && node.label == u"shop quiet"_qs
                && node.metadata.value(u"selected"_qs) == u"true";
        });
        QVERIFY2(row, "the project's row is not listed and selected");
        // Waits for the line of one server and returns its node, or nothing after 20 seconds. The
        // label is matched up to the colon only, since the port behind it is not known here.
        const auto serverLine = [&app](const QString& name) {
            return app.waitForNode(
                [name](const UITopologyNode& node) {
                    return node.role == u"item"_qs && node.label && node.label->startsWith(name + u" :"_qs);
                },
                20000);
        };
        QVERIFY(serverLine(u"http.server"_qs));
        const auto deafLine = serverLine(u"stubborn.py"_qs);
        QVERIFY2(deafLine, "the second server is not on the project's page");
        QVERIFY(!m_flow->screenshot(u"still-running-dev-server"_qs).isNull());
        // The bridge sweeps again and names both servers with their ports.
        const ActionResult swept = app.action(u"runningRefresh"_qs);
        QVERIFY(swept.success);
        // This counts servers, while the tile counted projects: two servers in one folder are "2
        // servers" here and "Still Running, 1" there.
        QCOMPARE(swept.message, u"2 servers"_qs);
        // The key joins its entries with commas, each as project:name:port, for example
        // "shop:http.server:40123,shop:stubborn.py:40125". The size is checked apart from the
        // pattern because filter drops what does not match, and a third, odd entry would go
        // unnoticed.
        const QStringList servers = app.snapshot().value(u"running.servers"_qs).split(u',');
        QCOMPARE(servers.size(), 2);
        QVERIFY2(servers.filter(QRegularExpression(u"^shop:(http\\.server|stubborn\\.py):\\d+$"_qs)).size() == 2,
                 qPrintable(servers.join(u',')));

        // The one that ignores TERM is stopped from the page: it ends by KILL.
        const std::optional<UITopologyNode> deafStop = test::buttonInRow(app, *deafLine, u"Stop"_qs);
        QVERIFY2(deafStop, "the second server's line has no Stop");
        QVERIFY(app.click(*deafStop));
        QVERIFY(deaf.waitForFinished(15000));
        // QProcess reports CrashExit for a child ended by a signal. The script ignores TERM, so
        // TERM cannot have been the one that ended it.
        QCOMPARE(deaf.exitStatus(), QProcess::CrashExit);
        // The Stop of one line must leave the other server of the same project alone; the dormant
        // stop below needs it alive too.
        QCOMPARE(server.state(), QProcess::Running);

        // The project was not touched today: its work is dormant, and stopping it asks first.
        const auto stop = app.waitForNode(test::labelled(u"button"_qs, u"Stop Dormant Ones…"_qs));
        QVERIFY(stop);
        QVERIFY(app.click(*stop));
        // The question has to name what it is about to end. Only http.server is left by now, as
        // stubborn.py was stopped above.
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label && node.label->startsWith(u"shop: http.server :"_qs);
        }));
        QVERIFY(!m_flow->screenshot(u"still-running-stop-dormant"_qs).isNull());
        const auto confirm = app.waitForNode(test::labelled(u"button"_qs, u"Stop"_qs));
        QVERIFY(confirm);
        QVERIFY(app.click(*confirm));
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitStatus(), QProcess::CrashExit); // ended by its signal
        QVERIFY2(
            app.waitForNode(
                [](const UITopologyNode& node) { return node.label == u"Nothing is running on the side."_qs; }, 20000),
            "the list still shows the stopped servers");
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A server that names itself "pid=N" is the server, never process N; one whose name holds a
    // line feed is listed too; Stop ends each and says so, and process N runs on.
    void serversWithOddNamesAreTheOnesStopped()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        const QString shop = app.projectPath(u"shop"_qs);
        // A process that listens on nothing but works in the same folder as the servers. Its id
        // goes into the name of the first server: with id 4711 that server calls itself
        // "pid=4711", and code that took the name for an id would signal this sleeper.
        QProcess bystander;
        bystander.setWorkingDirectory(shop);
        bystander.start(u"/bin/sleep"_qs, {u"300"_qs});
        QVERIFY(bystander.waitForStarted());
        // The listeners set the kernel's process name, which ss prints, and say their port.
        QTemporaryDir scripts;
        // The port is printed only after listen, so whoever has read the line knows the socket is
        // open. The flush is needed because Python buffers output to a pipe, and the line would
        // otherwise stay inside the process while it sleeps. Both names used below fit the 15
        // bytes the kernel keeps of a process name.
        const QByteArray listener = "import ctypes, socket, sys, time\n"
                                    "ctypes.CDLL(None).prctl(15, ctypes.c_char_p(sys.argv[1].encode()), 0, 0, 0)\n"
                                    "s = socket.socket()\n"
                                    "s.bind(('127.0.0.1', 0))\n"
                                    "s.listen()\n"
                                    "print(s.getsockname()[1], flush=True)\n"
                                    "time.sleep(300)\n";
        // Writes the listener under its own script name, runs it in the project and returns the
        // port it printed. A process that did not start gives an empty array, so the one check on
        // both ports below covers a failed start as well.
        const auto start = [&](QProcess& process, const QString& script, const QString& name) {
            test::writeFile(scripts.filePath(script), listener);
            process.setWorkingDirectory(shop);
            process.start(u"/usr/bin/python3"_qs, {scripts.filePath(script), name});
            return process.waitForStarted() ? test::readWholeLine(process) : QByteArray();
        };
        QProcess named;
        const QByteArray namedPort = start(named, u"named.py"_qs, u"pid="_qs + QString::number(bystander.processId()));
        QProcess broken;
        // The line feed would break the record in two for a reader that takes the output of ss
        // line by line.
        const QByteArray brokenPort = start(broken, u"broken.py"_qs, u"dev\nserver"_qs);
        QVERIFY(!namedPort.isEmpty() && !brokenPort.isEmpty());
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"laeuft"_qs}}).success);
        QVERIFY(
            app.waitForNode([](const UITopologyNode& node) { return node.label == u"Still Running, 1"_qs; }, 30000));
        const ActionResult swept = app.action(u"runningRefresh"_qs);
        QVERIFY(swept.success);
        QStringList servers = app.snapshot().value(u"running.servers"_qs).split(u',');
        // The order of the entries is not part of the check. Sorted, broken.py comes before
        // named.py, as in the expected list. The entries carry the script names, not the names the
        // processes gave themselves.
        servers.sort();
        QCOMPARE(servers,
                 (QStringList{u"shop:broken.py:"_qs + QString::fromUtf8(brokenPort),
                              u"shop:named.py:"_qs + QString::fromUtf8(namedPort)}));
        // Looks for a server's line for up to the given time. The default suits waiting for a line
        // to appear; the check that a line is gone passes a short time instead.
        const auto line = [&app](const QString& name, int timeout = 20000) {
            return app.waitForNode(
                [name](const UITopologyNode& node) {
                    return node.role == u"item"_qs && node.label && node.label->startsWith(name + u" :"_qs);
                },
                timeout);
        };
        const auto namedLine = line(u"named.py"_qs);
        QVERIFY2(namedLine, "the server named pid=N is not on the project's page");
        QCOMPARE(m_flow->picturesAtBothSizes(u"still-running-odd-names"_qs), QString());
        const std::optional<UITopologyNode> namedStop = test::buttonInRow(app, *namedLine, u"Stop"_qs);
        QVERIFY(namedStop);
        QVERIFY(app.click(*namedStop));
        QVERIFY(named.waitForFinished(15000));
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"shop: named.py stopped"_qs), 20000),
                 qPrintable(app.lastState(u"status"_qs)));
        // Checked only after the status has reported the stop, so a signal sent to the wrong
        // process along the way would have had its chance to show.
        QCOMPARE(bystander.state(), QProcess::Running);
        // The sweep after the stop lays the page out anew: its rows move.
        QTRY_VERIFY_WITH_TIMEOUT(!line(u"named.py"_qs, 200), 20000);

        const auto brokenLine = line(u"broken.py"_qs);
        QVERIFY2(brokenLine, "the server whose name holds a line feed is not on the project's page");
        const std::optional<UITopologyNode> brokenStop = test::buttonInRow(app, *brokenLine, u"Stop"_qs);
        QVERIFY(brokenStop);
        QVERIFY(app.click(*brokenStop));
        QVERIFY2(broken.waitForFinished(15000), qPrintable(app.lastState(u"status"_qs)));
        QCOMPARE(broken.exitStatus(), QProcess::CrashExit); // ended by the signal
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(u"shop: broken.py stopped"_qs), 20000),
                 qPrintable(app.lastState(u"status"_qs)));
        // The second stop must spare the sleeper too. It is still needed up to here, so the test
        // ends it itself right after.
        QCOMPARE(bystander.state(), QProcess::Running);
        bystander.kill();
        bystander.waitForFinished();
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // A server that left its project after the sweep found it is not signalled: Stop leaves it
    // running and says so, never "stopped".
    void aServerThatLeftItsProjectIsLeftRunning()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        const QString shop = app.projectPath(u"shop"_qs);
        QTemporaryDir scripts;
        // It listens in the project and moves to / when told to (SIGUSR1), saying so.
        test::writeFile(scripts.filePath(u"mover.py"_qs),
                        "import os, signal, socket, sys, time\n"
                        "def move(*_):\n"
                        "    os.chdir('/')\n"
                        "    print('moved', flush=True)\n"
                        "signal.signal(signal.SIGUSR1, move)\n"
                        "s = socket.socket()\n"
                        "s.bind(('127.0.0.1', 0))\n"
                        "s.listen()\n"
                        "print(s.getsockname()[1], flush=True)\n"
                        "while True:\n"
                        "    time.sleep(1)\n");
        QProcess mover;
        mover.setWorkingDirectory(shop);
        mover.start(u"/usr/bin/python3"_qs, {scripts.filePath(u"mover.py"_qs)});
        QVERIFY(mover.waitForStarted());
        // The script installs its SIGUSR1 handler before it prints the port. Without waiting for
        // this line the signal below could come too early, and its default action would end the
        // process.
        QVERIFY(!test::readWholeLine(mover).isEmpty());
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"laeuft"_qs}}).success);
        QVERIFY(
            app.waitForNode([](const UITopologyNode& node) { return node.label == u"Still Running, 1"_qs; }, 30000));
        const auto line = app.waitForNode(
            [](const UITopologyNode& node) {
                return node.role == u"item"_qs && node.label && node.label->startsWith(u"mover.py :"_qs);
            },
            20000);
        QVERIFY2(line, "the server is not on the project's page");
        // The button is looked up while the server still works in the project, so the click below
        // acts on a line that was true when it was drawn.
        const std::optional<UITopologyNode> stop = test::buttonInRow(app, *line, u"Stop"_qs);
        QVERIFY(stop);
        ::kill(pid_t(mover.processId()), SIGUSR1);
        // The script prints this after chdir has returned. Clicking before it arrives would leave
        // it to chance whether the program sees the old folder or the new one.
        QCOMPARE(test::readWholeLine(mover), QByteArray("moved"));
        QVERIFY(app.click(*stop));
        QVERIFY2(app.waitForState(u"status"_qs,
                                  test::valueHas(u"shop: mover.py left running: it no longer works in its project"_qs),
                                  20000),
                 qPrintable(app.lastState(u"status"_qs)));
        // The status text alone would not prove it: the process itself must have outlived the
        // Stop.
        QCOMPARE(mover.state(), QProcess::Running);
        mover.kill();
        mover.waitForFinished();
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // The Agent Permissions page of the real program lists a project's risky personal rule,
    // removes it after its question and puts it back.
    void agentPermissionsRemoveAndRestoreARiskyRule()
    {
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        const QString local = app.projectPath(u"shop"_qs) + u"/.claude/settings.local.json"_qs;
        // One harmless rule and one risky rule in a single file, so that the total and the risky
        // count differ and cannot be mixed up unnoticed.
        test::writeFile(local, R"j({"permissions":{"allow":["Bash(ls)","Bash(rm -rf build)"]}})j");
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:agenten"_qs}}).success);
        // Serves twice: to wait for the row and to find it again for the click on its button.
        const auto risky = [](const UITopologyNode& node) {
            return node.role == u"item"_qs && node.label && node.label->startsWith(u"Bash(rm -rf build)"_qs);
        };
        const auto rule = app.waitForNode(risky, 30000);
        QVERIFY2(rule, "the risky rule is not listed");
        QVERIFY(!m_flow->screenshot(u"agent-permissions"_qs).isNull());
        const ActionResult scanned = app.action(u"freigabenScan"_qs);
        QVERIFY(scanned.success);
        // Only the start of the message is fixed by the file written above; what follows is left
        // open.
        QVERIFY2(scanned.message.startsWith(u"0 apps, 2 agent rules, "_qs), qPrintable(scanned.message));
        const QMap<QString, QString> keys = app.snapshot();
        // Both rules of the file count here. Of the two only the rm rule is risky, neither counts
        // as wide, and both come from the same file, which gives 2, 1, 0 and 1.
        QCOMPARE(keys.value(u"agents.rules"_qs), u"2"_qs);
        QCOMPARE(keys.value(u"agents.risky"_qs), u"1"_qs);
        QCOMPARE(keys.value(u"agents.wide"_qs), u"0"_qs);
        QCOMPARE(keys.value(u"agents.files"_qs), u"1"_qs);
        // Tells whether the question is open. The row's button reads "Remove…" with an ellipsis
        // and the question's "Remove" without one, so the two labels must stay different for this
        // to work.
        const auto asks = [&app] {
            return app.waitForNode(test::labelled(u"button"_qs, u"Remove"_qs), 5000).has_value();
        };
        QVERIFY2(test::clickInRow(app, risky, u"Remove…"_qs, asks), "the risky rule offers no removal");
        const auto confirm = app.waitForNode(test::labelled(u"button"_qs, u"Remove"_qs));
        QVERIFY(confirm);
        QVERIFY(app.click(*confirm));
        // The file is read repeatedly because the click returns without any promise that the
        // program has written it yet.
        QTRY_VERIFY_WITH_TIMEOUT(!test::readFile(local).contains("rm -rf"), 10000);
        const auto undo = app.waitForNode(test::labelled(u"button"_qs, u"Undo"_qs), 10000);
        QVERIFY2(undo, "the removal cannot be undone");
        QVERIFY(!m_flow->screenshot(u"agent-permissions-removed"_qs).isNull());
        QVERIFY(app.click(*undo));
        // Looks for the whole rule, not just the command, so a restored fragment does not pass.
        QTRY_VERIFY_WITH_TIMEOUT(test::readFile(local).contains("Bash(rm -rf build)"), 10000);
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    // The Autostart page of the real program finds an entry whose program is gone.
    void autostartFindsAMissingProgram()
    {
        // Written before the start, so the entry is there when the program first reads the
        // autostart folder.
        const QString entry = test::homeDir() + u"/.config/autostart/tavrin-flow-sync.desktop"_qs;
        test::writeFile(entry, "[Desktop Entry]\nName=Flow Sync\nExec=/opt/removed/flow-sync --tray\n");
        RunningApp& app = m_flow->prepare(RunningApp::Options{.repositories = {u"shop"_qs}});
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"sec:autostart"_qs}}).success);
        const auto missing = app.waitForNode(
            [](const UITopologyNode& node) {
                // The name and the path must stand in the same label. Exec also carries the
                // argument --tray, but the program that is missing is the path before it.
                return node.role == u"item"_qs && node.label && node.label->startsWith(u"Flow Sync"_qs)
                    && node.label->contains(u"missing: /opt/removed/flow-sync"_qs);
            },
            30000);
        QVERIFY(!m_flow->screenshot(u"autostart"_qs).isNull());
        // The result of the search is judged only after this removal, so a row that never showed
        // up does not leave the entry behind in the home folder for later tests.
        QFile::remove(entry);
        QVERIFY2(missing, "the entry whose program is gone is not listed");
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    // Empty until initTestCase fills it. The tests hold only a reference to the program that
    // prepare returns.
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

// The .moc include below belongs to this: a Q_OBJECT class declared in a .cpp file needs its
// generated code included there, or the meta-object is missing at link time.
TAVRIN_TEST(RunningWorkFlowTest)

#include "RunningWorkFlowTest.moc"
