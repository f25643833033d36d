#include "Tavrin/Hygiene/DevServerStop.h"
#include "Tavrin/Hygiene/ProcessIdentity.h"

#include "tests/support/ProcessRuns.h"
#include "tests/support/SignalReadyPython.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>

using namespace tavrin;
using Abraeumer::ServerStop;

Q_DECLARE_METATYPE(tavrin::Abraeumer::ServerStop)

namespace {

using namespace std::chrono_literals;

// Short waits: a server that does not end on TERM is killed after 0.5 s.
const ProcessStop::Timing quick{50ms, 10, 500ms};
// For a server whose TERM handler does something (ends, leaves its project, or runs another
// program): a loaded machine may take Python more than 0.5 s to run it, which is not what these
// tests are about.
const ProcessStop::Timing patient{50ms, 200, 500ms};

// A child in `folder` that prints "ready" once its handling of SIGTERM is in place.
class Child final {
public:
    Child(const QString& folder, const QString& onTerm)
    {
        m_process.setWorkingDirectory(folder);
        m_process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), test::signalReadyPython(onTerm)});
    }
    ~Child()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(Child)

    bool ready() { return m_process.waitForStarted() && m_process.waitForReadyRead(10000); }
    QProcess& process() { return m_process; }

    // The server the sweep would have found, in the project at `projectPath`.
    Abraeumer::Server server(const QString& projectPath) const
    {
        const std::optional<LoadWatch::ProcessIdentity> now = LoadWatch::ProcessIdentity::read(m_process.processId());
        return {m_process.processId(),  QStringLiteral("vite"),        {5173}, projectPath, QStringLiteral("shop"),
                now ? now->started : 0, now ? now->command : QString()};
    }

private:
    QProcess m_process;
};

const QString leavesOnTerm = QStringLiteral("signal.signal(signal.SIGTERM, lambda *a: sys.exit(3))");

} // namespace

class DevServerStopTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void worksIn_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inside");
        QTest::newRow("the project itself") << QStringLiteral("/dev/shop") << true;
        QTest::newRow("a folder below") << QStringLiteral("/dev/shop/web") << true;
        QTest::newRow("the sibling with a longer name") << QStringLiteral("/dev/shop-other") << false;
        QTest::newRow("below the sibling") << QStringLiteral("/dev/shop-other/web") << false;
        QTest::newRow("the parent") << QStringLiteral("/dev") << false;
    }
    void worksIn()
    {
        QFETCH(QString, folder);
        QFETCH(bool, inside);
        QCOMPARE(Abraeumer::worksIn(folder, QStringLiteral("/dev/shop")), inside);
    }

    // The same kind of server in the project and in the sibling folder "<project>-other": only
    // the one in the project is stopped.
    void onlyAServerInItsProjectIsStopped()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("shop"))
                && QDir(root.path()).mkpath(QStringLiteral("shop-other")));
        const QString shop = QDir(root.path()).canonicalPath() + QStringLiteral("/shop");
        Child sibling(shop + QStringLiteral("-other"), leavesOnTerm);
        Child inProject(shop, leavesOnTerm);
        QVERIFY(sibling.ready() && inProject.ready());

        QCOMPARE(Abraeumer::stopServer(sibling.server(shop), quick), ServerStop::moved);
        QVERIFY(test::processRuns(sibling.process().processId()));

        QCOMPARE(Abraeumer::stopServer(inProject.server(shop), patient), ServerStop::ended);
        QVERIFY(inProject.process().waitForFinished(5000));
        QCOMPARE(inProject.process().exitCode(), 3);
        QVERIFY(test::processRuns(sibling.process().processId()));
    }

    void oneThatIgnoresTermIsKilled()
    {
        QTemporaryDir project;
        Child deaf(project.path(), QStringLiteral("signal.signal(signal.SIGTERM, signal.SIG_IGN)"));
        QVERIFY(deaf.ready());
        QCOMPARE(Abraeumer::stopServer(deaf.server(project.path()), quick), ServerStop::killed);
        QVERIFY(deaf.process().waitForFinished(5000));
        QCOMPARE(deaf.process().exitStatus(), QProcess::CrashExit);
    }

    // Asked to end, it leaves its project instead: it still runs, so it is neither killed nor
    // said to be stopped.
    void oneThatLeavesItsProjectOnTermIsLeftRunning()
    {
        QTemporaryDir project;
        Child leaving(project.path(), QStringLiteral("signal.signal(signal.SIGTERM, lambda *a: os.chdir('/'))"));
        QVERIFY(leaving.ready());
        const ServerStop outcome = Abraeumer::stopServer(leaving.server(project.path()), patient);
        QCOMPARE(outcome, ServerStop::moved);
        QVERIFY(!Abraeumer::isStopped(outcome));
        QCOMPARE(Abraeumer::describe(outcome), QStringLiteral("left running: it no longer works in its project"));
        QVERIFY(test::processRuns(leaving.process().processId()));
    }

    // Each tells the process from the one the sweep found: nothing is sent to it.
    void aProcessOtherThanTheOneFoundIsLeftRunning_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<ServerStop>("outcome");
        QTest::newRow("its id taken by a later process") << 0 << ServerStop::gone;
        QTest::newRow("another command line") << 1 << ServerStop::changed;
        QTest::newRow("never measured") << 2 << ServerStop::unchecked;
    }
    void aProcessOtherThanTheOneFoundIsLeftRunning()
    {
        QFETCH(int, change);
        QFETCH(ServerStop, outcome);
        QTemporaryDir project;
        Child child(project.path(), leavesOnTerm);
        QVERIFY(child.ready());
        Abraeumer::Server server = child.server(project.path());
        QVERIFY(server.started > 0);
        if (change == 0)
            server.started -= 1;
        else if (change == 1)
            server.command += QStringLiteral(" --other");
        else
            server.started = 0;
        QCOMPARE(Abraeumer::stopServer(server, quick), outcome);
        QVERIFY(test::processRuns(child.process().processId()));
    }

    // One that turns into another program while it is given time to end is not killed.
    void oneThatBecameAnotherProgramIsNotKilled()
    {
        QTemporaryDir project;
        Child child(
            project.path(),
            QStringLiteral("signal.signal(signal.SIGTERM, lambda *a: os.execv('/bin/sleep', ['sleep', '120']))"));
        QVERIFY(child.ready());
        QCOMPARE(Abraeumer::stopServer(child.server(project.path()), patient), ServerStop::changed);
        QVERIFY(test::processRuns(child.process().processId()));
        QCOMPARE(LoadWatch::ProcessIdentity::read(child.process().processId())->command, QStringLiteral("sleep 120"));
    }

    void aGoneServerIsSaidGone()
    {
        QTemporaryDir project;
        Child child(project.path(), leavesOnTerm);
        QVERIFY(child.ready());
        const Abraeumer::Server server = child.server(project.path());
        child.process().kill();
        QVERIFY(child.process().waitForFinished(5000));
        QCOMPARE(Abraeumer::stopServer(server, quick), ServerStop::gone);
        QCOMPARE(Abraeumer::stopServer(Abraeumer::Server{}, quick), ServerStop::unchecked);
    }
};

TAVRIN_TEST(DevServerStopTest)
#include "DevServerStopTest.moc"
