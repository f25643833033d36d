#include "Tavrin/Hygiene/ProcessStop.h"
#include "Tavrin/Hygiene/ProcessExplainer.h"

#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/SignalReadyPython.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace tavrin;
using LoadWatch::Group;
using LoadWatch::ProcessIdentity;
using ProcessStop::Candidate;

Q_DECLARE_METATYPE(tavrin::ProcessStop::Candidate)

namespace {

// A child's end as the test waits for it: a Python interpreter winding down takes its time on a
// machine busy with the rest of the suite.
constexpr int childEndWait = 20000;

// A program called "node" running the TypeScript server is one the explainer rates safe to stop.
const QString tsserver = QStringLiteral("/opt/node tsserver.js");

Group stoppableGroup(const QHash<qint64, ProcessIdentity>& members)
{
    Group group;
    group.name = QStringLiteral("node");
    group.count = int(members.size());
    group.pids = members.keys();
    group.members = members;
    group.explanation = ProcessExplainer::explain(group.name, tsserver);
    return group;
}

// A child whose command line names "node" and "tsserver"; it says "ready" once its handler for
// SIGTERM is in place, and either ignores SIGTERM or leaves on it with status 3.
// A third kind becomes another program on SIGTERM: it execs into sleep.
class SignalledChild final {
public:
    enum class OnTerm { leaves, ignores, becomesSleep };
    explicit SignalledChild(bool ignoresTerm) : SignalledChild(ignoresTerm ? OnTerm::ignores : OnTerm::leaves) {}
    explicit SignalledChild(OnTerm onTerm)
    {
        const QString onTermCode = onTerm == OnTerm::ignores
            ? QStringLiteral("signal.signal(signal.SIGTERM, signal.SIG_IGN)")
            : onTerm == OnTerm::leaves
            ? QStringLiteral("signal.signal(signal.SIGTERM, lambda *a: sys.exit(3))")
            : QStringLiteral("signal.signal(signal.SIGTERM, lambda *a: os.execv('/bin/sleep', ['sleep', '120']))");
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"), test::signalReadyPython(onTermCode), QStringLiteral("node"),
                         QStringLiteral("tsserver")});
    }
    ~SignalledChild()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(SignalledChild)

    bool ready() { return m_process.waitForStarted() && m_process.waitForReadyRead(10000); }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    QProcess& process() { return m_process; }

private:
    QProcess m_process;
};

} // namespace

class ProcessStopTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mayStop_data()
    {
        QTest::addColumn<Candidate>("candidate");
        QTest::addColumn<bool>("allowed");
        const uid_t user = 1000;
        const ProcessIdentity measured{tsserver, 500};
        QTest::newRow("as measured") << Candidate{40, measured, user, false} << true;
        QTest::newRow("the first process") << Candidate{1, measured, user, false} << false;
        QTest::newRow("this program") << Candidate{7, measured, user, false} << false;
        QTest::newRow("under a session") << Candidate{40, measured, user, true} << false;
        QTest::newRow("gone") << Candidate{40, std::nullopt, user, false} << false;
        QTest::newRow("another user's") << Candidate{40, measured, 0, false} << false;
        QTest::newRow("owner unknown") << Candidate{40, measured, std::nullopt, false} << false;
        QTest::newRow("its id taken by a later process")
            << Candidate{40, ProcessIdentity{tsserver, 900}, user, false} << false;
        QTest::newRow("its command line changed")
            << Candidate{40, ProcessIdentity{QStringLiteral("/opt/node other.js"), 500}, user, false} << false;
        QTest::newRow("not measured") << Candidate{41, measured, user, false} << false;
    }
    void mayStop()
    {
        QFETCH(Candidate, candidate);
        QFETCH(bool, allowed);
        const Group group = stoppableGroup({{40, {tsserver, 500}}, {7, {tsserver, 500}}, {1, {tsserver, 500}}});
        QCOMPARE(ProcessStop::mayStop(group, candidate, 7, 1000), allowed);
    }

    // Measured as it is now, but the program no longer reads as one that may be stopped.
    void aProcessThatNoLongerRatesStoppableIsLeft()
    {
        const ProcessIdentity plain{QStringLiteral("/opt/node server.js"), 500};
        Group group = stoppableGroup({{40, plain}});
        QVERIFY(!ProcessStop::mayStop(group, {40, plain, 1000, false}, 7, 1000));
        const ProcessIdentity unnamed{QStringLiteral("/opt/deno tsserver.js"), 500};
        group.members = {{40, unnamed}};
        QVERIFY(!ProcessStop::mayStop(group, {40, unnamed, 1000, false}, 7, 1000));
    }

    void onlyAGroupExplainedAsStoppableIsOffered()
    {
        Group group = stoppableGroup({{40, {tsserver, 500}}});
        QVERIFY(ProcessStop::offered(group));
        group.underSession = true;
        QVERIFY(!ProcessStop::offered(group));
        QVERIFY(!ProcessStop::stop(group));
        group.underSession = false;
        group.explanation->stoppable = false;
        QVERIFY(!ProcessStop::offered(group));
    }

    // TERM ends the one that listens to it; the one that ignores it is killed after the 3 s.
    void termThenKill()
    {
        SignalledChild leaves(false);
        SignalledChild ignores(true);
        QVERIFY(leaves.ready() && ignores.ready());
        const Group group = stoppableGroup(identities({leaves.pid(), ignores.pid()}));
        QCOMPARE(group.members.size(), 2);
        QElapsedTimer took;
        took.start();
        QVERIFY(ProcessStop::stop(group));
        QVERIFY(took.elapsed() >= 3000);
        QVERIFY(leaves.process().waitForFinished(childEndWait));
        QCOMPARE(leaves.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(leaves.process().exitCode(), 3);
        QVERIFY(ignores.process().waitForFinished(childEndWait));
        QCOMPARE(ignores.process().exitStatus(), QProcess::CrashExit);
    }

    void aQuickExitNeedsNoKill()
    {
        SignalledChild leaves(false);
        QVERIFY(leaves.ready());
        QElapsedTimer took;
        took.start();
        QVERIFY(ProcessStop::stop(stoppableGroup(identities({leaves.pid()}))));
        QVERIFY(took.elapsed() < 3000);
        QVERIFY(leaves.process().waitForFinished(childEndWait));
        QCOMPARE(leaves.process().exitCode(), 3);
    }

    // A process that ended before the stop leaves nothing to choose.
    void aGoneProcessIsNotStopped()
    {
        SignalledChild gone(false);
        QVERIFY(gone.ready());
        const Group group = stoppableGroup(identities({gone.pid()}));
        gone.process().terminate();
        QVERIFY(gone.process().waitForFinished(childEndWait));
        QVERIFY(!ProcessStop::stop(group));
    }

    // Each of these tells a process from the one measured: none of them is signalled.
    void aChangedProcessIsNotSignalled_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("started at another moment") << 0;
        QTest::newRow("another command line") << 1;
        QTest::newRow("measured as another process") << 2;
    }
    void aChangedProcessIsNotSignalled()
    {
        QFETCH(int, change);
        SignalledChild child(true);
        QVERIFY(child.ready());
        QHash<qint64, ProcessIdentity> members = identities({child.pid()});
        ProcessIdentity& measured = members[child.pid()];
        if (change == 0)
            measured.started -= 1;
        else if (change == 1)
            measured.command += QStringLiteral(" --other");
        else
            members = {{child.pid() + 1, measured}};
        Group group = stoppableGroup(members);
        group.pids = {child.pid()};
        QVERIFY(!ProcessStop::stop(group));
        QVERIFY(!child.process().waitForFinished(300));
        QVERIFY(child.running());
    }

    // One that turns into another program while it is given time to end is not killed.
    void aProcessThatBecameAnotherProgramIsNotKilled()
    {
        SignalledChild child(SignalledChild::OnTerm::becomesSleep);
        QVERIFY(child.ready());
        const Group group = stoppableGroup(identities({child.pid()}));
        QCOMPARE(group.members.size(), 1);
        QVERIFY(!ProcessStop::stop(group, {}, {std::chrono::milliseconds(100), 10, std::chrono::milliseconds(200)}));
        // It runs as sleep now, and has not ended.
        const std::optional<ProcessIdentity> now = ProcessIdentity::read(child.pid());
        QVERIFY(now);
        QCOMPARE(now->command, QStringLiteral("sleep 120"));
        QCOMPARE(now->started, group.members.value(child.pid()).started);
    }

private:
    static QHash<qint64, ProcessIdentity> identities(const QList<qint64>& pids)
    {
        QHash<qint64, ProcessIdentity> found;
        for (const qint64 pid : pids) {
            if (const std::optional<ProcessIdentity> now = ProcessIdentity::read(pid))
                found.insert(pid, *now);
        }
        return found;
    }
};

TAVRIN_TEST(ProcessStopTest)
#include "ProcessStopTest.moc"
