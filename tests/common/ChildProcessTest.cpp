/*
 * Runs small shell scripts as child processes and checks writing, output, exit and stopping.
 * start() wires a child's output and end callbacks to a Received, which the tests poll because the
 * callbacks arrive in their own time. The stop test also follows a grandchild through a pid file,
 * to see that the whole group ends and not just the shell.
 */
#include "common/ChildProcess.h"
#include "common/LaunchError.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <mutex>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

// What a child printed, collected from its reader thread.
class Received final {
public:
    // Runs while the test thread may be polling bytes(), hence the lock in both.
    void add(const QByteArray& chunk)
    {
        std::lock_guard lock(m_mutex);
        m_bytes += chunk;
    }
    QByteArray bytes() const
    {
        std::lock_guard lock(m_mutex);
        return m_bytes;
    }
    // Counted rather than flagged, so that a second end callback would show.
    std::atomic<int> ends = 0;

private:
    mutable std::mutex m_mutex;
    QByteArray m_bytes;
};

// The callbacks hold a reference to received, so it must outlive the child: the tests declare it
// first, as locals are destroyed in reverse order. The first of extra becomes $0 in the script.
void start(ChildProcess& child, Received& received, const QString& script, const QStringList& extra = {})
{
    child.start(
        {.program = "/bin/sh", .arguments = QStringList{"-c", script} + extra},
        [&received](const QByteArray& chunk) { received.add(chunk); }, [&received] { ++received.ends; });
}

} // namespace

class ChildProcessTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void echoesWhatIsWritten()
    {
        Received received;
        ChildProcess child;
        // cat runs until its input is closed; only then does the shell write "bye" to its error
        // output.
        start(child, received, "cat; echo bye >&2");
        QVERIFY(child.isRunning());
        QVERIFY(child.write("one\n"));
        QTRY_COMPARE(received.bytes(), QByteArray("one\n"));
        QVERIFY(child.write("two\n"));
        child.closeInput();
        QCOMPARE(child.wait(), 0);
        // The end callback may come after wait() has returned, so this one is polled.
        QTRY_COMPARE(received.ends.load(), 1);
        QCOMPARE(received.bytes(), QByteArray("one\ntwo\n")); // error output is not mixed in
        QVERIFY(!child.isRunning());
        QVERIFY(!child.write("late\n"));
    }

    void writeToAChildThatStoppedReadingFails()
    {
        Received received;
        ChildProcess child;
        // The shell closes its own input and then stays alive, so the write fails because nobody
        // reads, not because the child has ended.
        start(child, received, "exec 0<&-; sleep 30");
        QVERIFY(!child.write(QByteArray(200'000, 'x')));
        child.stop();
        QVERIFY(!child.isRunning());
    }

    // stop() ends the whole group, with SIGKILL after the grace when SIGTERM is ignored.
    void stopEndsTheGroup_data()
    {
        QTest::addColumn<QString>("trap");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        QTest::newRow("ends on SIGTERM") << "" << 0.0 << 0.9;
        // An ignored signal stays ignored in child processes and across exec, so the grandchild
        // ignores it too. The lower bound sits just under the grace of 1 s given to stop().
        QTest::newRow("ignores SIGTERM") << "trap '' TERM; " << 0.9 << 2.0;
    }
    void stopEndsTheGroup()
    {
        QFETCH(QString, trap);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        const QString pidFile = test::homeDir() + "/agent-grandchild.pid";
        // A pid left by an earlier row would otherwise be taken for the new grandchild's.
        QFile::remove(pidFile);
        Received received;
        ChildProcess child;
        // The inner shell writes its pid and then becomes sleep through exec, which keeps the pid.
        // The outer shell waits, so both are alive when stop() is called.
        start(child, received, trap + "sh -c 'echo $$ > \"$0\"; exec sleep 30' \"$0\" & echo up; wait", {pidFile});
        QTRY_COMPARE(received.bytes(), QByteArray("up\n"));
        // "up" may be printed before the background shell has written its pid.
        QTRY_VERIFY(test::readFile(pidFile).trimmed().toInt() > 0);
        const int grandchild = test::readFile(pidFile).trimmed().toInt();
        QElapsedTimer timer;
        timer.start();
        child.stop(1s);
        const double seconds = timer.elapsed() / 1000.0;
        QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds, qPrintable(QString::number(seconds)));
        QVERIFY(!child.isRunning());
        // Signal 0 only asks whether the process exists. A zombie still does until it is reaped,
        // so state Z in its stat file counts as ended too.
        QTRY_VERIFY_WITH_TIMEOUT(
            ::kill(grandchild, 0) != 0
                || test::readFile("/proc/" + QString::number(grandchild) + "/stat").contains(") Z"),
            2000);
    }

    void missingProgramIsALaunchError()
    {
        ChildProcess child;
        // Empty callbacks will do, as the launch fails before there is any output.
        QVERIFY_THROWS_EXCEPTION(LaunchError, child.start({.program = test::homeDir() + "/none"}, {}, {}));
        QVERIFY(!child.isRunning());
    }
};

TAVRIN_TEST(ChildProcessTest)
#include "ChildProcessTest.moc"
