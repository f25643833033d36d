/*
 * Runs short /bin/sh scripts through Subprocess::launch and Subprocess::runCancellable and checks
 * output, status, timing and what is left behind. Tests that apply to both operations carry a
 * boolean column, which runScript turns into one call or the other; tests of input, line callbacks
 * and stop tokens call runCancellable directly. Grandchildren and signal handlers report through
 * files under test::homeDir(), which the test reads after the call. Several tests end by counting
 * the gate's free permits, so a call that kept one would show there or in a later test.
 */
#include "common/Subprocess.h"
#include "common/Cancelled.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

namespace {

const QString shell = QStringLiteral("/bin/sh");

// Runs a shell script through either operation.
Subprocess::Result runScript(bool cancellable, const QString& script, const QString& cwd = {}, int timeoutSeconds = 30,
                             const QStringList& removing = {})
{
    if (cancellable)
        return Subprocess::runCancellable(shell, {"-c", script}, cwd.isEmpty() ? QDir::currentPath() : cwd,
                                          timeoutSeconds, removing);
    return Subprocess::launch(shell, {"-c", script}, cwd, timeoutSeconds, removing);
}

void addOperationColumn()
{
    QTest::addColumn<bool>("cancellable");
}

double secondsSince(const QElapsedTimer& timer)
{
    return timer.elapsed() / 1000.0;
}

// Ends a process that a test script left running outside the child's group.
void killRecordedPid(const QString& pidFile)
{
    // toInt gives 0 for text that is no number, and kill with pid 0 would signal the test's own
    // process group, hence the check for a positive pid.
    const int pid = test::readFile(pidFile).trimmed().toInt();
    if (pid > 0)
        ::kill(pid, SIGKILL);
}

QString grandchildPidFile()
{
    return test::homeDir() + "/grandchild.pid";
}

// An ended process whose new parent has not reaped it yet.
bool isZombie(int pid)
{
    // The state letter follows the program name, which stands in parentheses and may itself
    // contain spaces or parentheses. So the last ')' is found and the space after it skipped: "123
    // (sh) Z 1" gives Z. Empty text gives false.
    const QByteArray stat = test::readFile("/proc/" + QString::number(pid) + "/stat");
    return stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class SubprocessTest : public QObject {
    Q_OBJECT
private slots:
    // Also supplies the rows for the signal, missing program and flood tests, so a column or row
    // added here reaches them too.
    void exitStatusAndStreams_data()
    {
        addOperationColumn();
        QTest::newRow("launch") << false;
        QTest::newRow("cancellable") << true;
    }
    void exitStatusAndStreams()
    {
        QFETCH(bool, cancellable);
        const auto result = runScript(cancellable, "printf out; printf 'err\\n' >&2; exit 3");
        QCOMPARE(result.stdout, QString("out"));
        QCOMPARE(result.stderr, QString("err\n"));
        QCOMPARE(result.status, 3);
        QVERIFY(!result.watchdogTimedOut);
        QCOMPARE(Subprocess::gate().freePermits(), 32);
    }

    void signalEndingTheChildIsItsStatus_data() { exitStatusAndStreams_data(); }
    void signalEndingTheChildIsItsStatus()
    {
        QFETCH(bool, cancellable);
        // The status is the bare signal number 9, not the 137 (128 + 9) that a shell would report.
        QCOMPARE(runScript(cancellable, "kill -KILL $$").status, 9);
    }

    void workingFolderAndEnvironment_data()
    {
        addOperationColumn();
        QTest::addColumn<QStringList>("removing");
        QTest::addColumn<QString>("probe");
        QTest::newRow("launch, inherited") << false << QStringList{} << "present";
        QTest::newRow("launch, withheld") << false << QStringList{"TAVRIN_PROBE", "NEVER_SET_X"} << "unset";
        QTest::newRow("cancellable, inherited") << true << QStringList{"NEVER_SET_X"} << "present";
        QTest::newRow("cancellable, withheld") << true << QStringList{"TAVRIN_PROBE"} << "unset";
    }
    void workingFolderAndEnvironment()
    {
        QFETCH(bool, cancellable);
        QFETCH(QStringList, removing);
        QFETCH(QString, probe);
        QTemporaryDir folder;
        qputenv("TAVRIN_PROBE", "present");
        // ${TAVRIN_PROBE-unset} prints unset when the variable is absent, and ${HOME:+home} prints
        // home when HOME is set and not empty, which shows that HOME was not withheld as well. pwd
        // -P prints the path without symbolic links, to match canonicalFilePath below.
        const auto result = runScript(cancellable, "pwd -P; echo ${TAVRIN_PROBE-unset}; echo ${HOME:+home}",
                                      folder.path(), 30, removing);
        // Unset before the checks, as a failed QCOMPARE returns and would leave the variable to
        // later tests.
        qunsetenv("TAVRIN_PROBE");
        const QString expectedFolder = QFileInfo(folder.path()).canonicalFilePath();
        QCOMPARE(result.stdout, expectedFolder + "\n" + probe + "\nhome\n");
    }

    void missingProgramIsALaunchError_data() { exitStatusAndStreams_data(); }
    void missingProgramIsALaunchError()
    {
        QFETCH(bool, cancellable);
        const QString missing = test::homeDir() + "/no-such-program";
        try {
            if (cancellable)
                Subprocess::runCancellable(missing, {}, test::homeDir(), 5);
            else
                Subprocess::launch(missing, {});
            QFAIL("no error");
        } catch (const Subprocess::LaunchError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QString::fromLocal8Bit(std::strerror(ENOENT)));
        }
        // The permit has to come back on the exception path as well.
        QCOMPARE(Subprocess::gate().freePermits(), 32);
    }

    void missingWorkingFolderIsALaunchError()
    {
        QVERIFY_THROWS_EXCEPTION(Subprocess::LaunchError,
                                 Subprocess::launch("/bin/true", {}, test::homeDir() + "/missing-folder"));
        QCOMPARE(Subprocess::gate().freePermits(), 32);
    }

    // Several MB on both streams, alternating, so a runner that drained one stream at a time
    // would stall on the other's full pipe.
    void floodOnBothStreams_data() { exitStatusAndStreams_data(); }
    void floodOnBothStreams()
    {
        QFETCH(bool, cancellable);
        const auto result = runScript(cancellable,
                                      "head -c 3000000 /dev/zero | tr '\\0' e >&2;"
                                      "head -c 4000000 /dev/zero | tr '\\0' o;"
                                      "head -c 2000000 /dev/zero | tr '\\0' e >&2");
        QCOMPARE(result.status, 0);
        // The error stream gets 3,000,000 and then 2,000,000 bytes, the output 4,000,000 in
        // between. Counting the letter o shows that no bytes strayed between the streams.
        QCOMPARE(result.stdout.size(), 4000000);
        QCOMPARE(result.stderr.size(), 5000000);
        QCOMPARE(result.stdout.count('o'), 4000000);
    }

    void invalidUtf8_data()
    {
        addOperationColumn();
        QTest::addColumn<QString>("expectedOut");
        QTest::newRow("launch: empty text") << false << "";
        // The byte 0xFF, octal 377 in the script, becomes the replacement character. The literal
        // is split before b because b is a hex digit and would otherwise be read as part of the
        // escape.
        QTest::newRow("cancellable: replaced") << true
                                               << QString::fromUtf8("a\xEF\xBF\xBD"
                                                                    "b");
    }
    void invalidUtf8()
    {
        QFETCH(bool, cancellable);
        QFETCH(QString, expectedOut);
        const auto result = runScript(cancellable, "printf 'a\\377b'; printf 'fine \\342\\234\\223' >&2");
        QCOMPARE(result.stdout, expectedOut);
        QCOMPARE(result.stderr, QString::fromUtf8("fine ✓"));
    }

    // The watchdog stops the child's whole group: SIGTERM, and SIGKILL 5 s later.
    void timeOut_data()
    {
        addOperationColumn();
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        // exec puts sleep in the shell's place, so SIGTERM reaches it as the direct child and the
        // status is 15. An ignored signal stays ignored across exec, which is why the trap in the
        // next script covers its sleep too. In the last script the path after the -c text arrives
        // as $0.
        const QString sleeper = "exec sleep 30";
        // The shell and its sleep ignore SIGTERM.
        const QString stubborn = "trap '' TERM; sleep 30";
        // A grandchild that stays in the group and holds the output pipe ends with it.
        const QString family = "sh -c 'echo $$ > \"$0\"; exec sleep 30' " + grandchildPidFile()
            + " & echo started; wait";
        // The time limit is 1 s. SIGTERM ends a child at about 1 s, within 0.9 to 2.5; a child
        // that ignores it lasts until SIGKILL at about 1 + 5 = 6 s, within 5.9 to 8.0.
        for (const bool cancellable : {false, true}) {
            const char* operation = cancellable ? "cancellable" : "launch";
            QTest::addRow("%s, sleeping child", operation) << cancellable << sleeper << 15 << 0.9 << 2.5;
            QTest::addRow("%s, ignores SIGTERM", operation) << cancellable << stubborn << 9 << 5.9 << 8.0;
            QTest::addRow("%s, grandchild in group", operation) << cancellable << family << 15 << 0.9 << 2.5;
        }
    }
    void timeOut()
    {
        QFETCH(bool, cancellable);
        QFETCH(QString, script);
        QFETCH(int, status);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        // A file left by an earlier row would make the grandchild check below look at an old pid.
        QFile::remove(grandchildPidFile());
        QElapsedTimer timer;
        timer.start();
        const auto result = runScript(cancellable, script, {}, 1);
        const double seconds = secondsSince(timer);
        QCOMPARE(result.status, status);
        QCOMPARE(result.watchdogTimedOut, cancellable); // launch never reports it
        QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds, qPrintable(QString::number(seconds)));
        QCOMPARE(Subprocess::gate().freePermits(), 32);
        if (QFile::exists(grandchildPidFile())) {
            const int pid = test::readFile(grandchildPidFile()).trimmed().toInt();
            QVERIFY(pid > 0);
            // Signal 0 sends nothing and just tests whether the pid exists. A zombie still has
            // one, so it counts as ended separately; the polling allows 2 s for the grandchild to
            // go.
            QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0 || isZombie(pid), 2000);
        }
    }

    // A process that left the child's group keeps the output pipe open after the child has
    // ended: the call returns after the grace period with what was printed.
    void escapedGrandchildDoesNotHoldTheCall_data()
    {
        addOperationColumn();
        QTest::addColumn<QString>("redirect"); // of the grandchild's streams
        QTest::newRow("launch, both streams held") << false << "";
        QTest::newRow("launch, error stream held") << false << ">/dev/null";
        QTest::newRow("cancellable, both streams held") << true << "";
        QTest::newRow("cancellable, error stream held") << true << ">/dev/null";
    }
    void escapedGrandchildDoesNotHoldTheCall()
    {
        QFETCH(bool, cancellable);
        QFETCH(QString, redirect);
        const QString pidFile = test::homeDir() + "/escaped.pid";
        QElapsedTimer timer;
        timer.start();
        // setsid puts the grandchild into a new session and so a new group. The shell does not
        // wait for it and exits with 4 while sleep still holds the pipe.
        const auto result = runScript(cancellable,
                                      "setsid sh -c 'echo $$ > \"$0\"; exec sleep 30' " + pidFile + " " + redirect
                                          + " & echo done; exit 4");
        const double seconds = secondsSince(timer);
        // Ended before the checks, since a failed one returns and would leave the sleep running.
        killRecordedPid(pidFile);
        QCOMPARE(result.stdout, QString("done\n"));
        QCOMPARE(result.status, 4);
        const double grace = std::chrono::duration<double>(Subprocess::outputGraceAfterEnd).count();
        QVERIFY2(seconds >= grace - 0.1 && seconds < grace + 1.5, qPrintable(QString::number(seconds)));
        QCOMPARE(Subprocess::gate().freePermits(), 32);
    }

    void linesReachTheCallbackInOrder()
    {
        QStringList lines;
        const auto result = Subprocess::runCancellable(shell, {"-c", "printf 'a\\nb\\r\\n\\nc'"}, test::homeDir(), 10,
                                                       {}, std::nullopt, [&](const QString& line) { lines << line; });
        // A line is reported without its line feed but with its carriage return, and an empty line
        // counts. The unfinished c does not reach the callback; it stands in the output alone.
        QCOMPARE(lines, (QStringList{"a", "b\r", ""}));
        QCOMPARE(result.stdout, QString("a\nb\r\n\nc"));
    }

    void outputBeyondTheTailLimitKeepsItsEnd()
    {
        // 90,000 lines of 100 bytes: 9,000,000 bytes, of which the last 80,000 lines are kept.
        int lineCount = 0;
        QString firstLine;
        const auto result = Subprocess::runCancellable(
            shell, {"-c", "awk 'BEGIN { for (i = 0; i < 90000; i++) printf \"%099d\\n\", i }'"}, test::homeDir(), 60,
            {}, std::nullopt, [&](const QString& line) {
                if (lineCount++ == 0)
                    firstLine = line;
            });
        QCOMPARE(lineCount, 90000);
        QCOMPARE(firstLine, QString(99, '0'));
        QCOMPARE(qsizetype(result.stdout.size()), qsizetype(Subprocess::outputTailBytes));
        QVERIFY(result.stdout.startsWith(QString::number(10000).rightJustified(99, '0') + "\n"));
        QVERIFY(result.stdout.endsWith(QString::number(89999).rightJustified(99, '0') + "\n"));
    }

    void overlongLineIsShortenedAtItsFront()
    {
        QStringList lines;
        Subprocess::runCancellable(shell, {"-c", "head -c 3000000 /dev/zero | tr '\\0' x; printf 'y\\nz\\n'"},
                                   test::homeDir(), 30, {}, std::nullopt, [&](const QString& line) { lines << line; });
        // The long line arrives as one call, not in pieces. Its end, xy, survives, and its length
        // lies between unfinishedLineBytes and 1,100,000 although 3,000,001 bytes were printed.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith("xy"));
        QVERIFY2(qsizetype(lines[0].size()) >= qsizetype(Subprocess::unfinishedLineBytes)
                     && lines[0].size() < 1'100'000,
                 qPrintable(QString::number(lines[0].size())));
        QCOMPARE(lines[1], QString("z"));
    }

    void inputIsWrittenAndClosed_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("text") << QByteArray("hello\nworld\n");
        QTest::newRow("nothing: end of file at once") << QByteArray();
        QTest::newRow("larger than a pipe") << QByteArray(1'000'000, 'i');
    }
    void inputIsWrittenAndClosed()
    {
        QFETCH(QByteArray, input);
        // cat returns at the end of its input, so the word end shows that the write side was
        // closed. With 1,000,000 bytes cat fills its output pipe while input is still to come, so
        // writing and reading have to go on side by side.
        const auto result = Subprocess::runCancellable(shell, {"-c", "cat; echo end"}, test::homeDir(), 20, {}, input);
        QCOMPARE(result.stdout.toUtf8(), input + "end\n");
    }

    // The child never reads its input: the failed write must neither end the application
    // (SIGPIPE) nor hold the call.
    void unreadInputIsDropped()
    {
        // 2,000,000 bytes do not fit into a pipe's usual 64 KiB, so part of the input is still
        // unwritten when the shell closes its end.
        const auto result = Subprocess::runCancellable(shell, {"-c", "exec 0<&-; echo gone"}, test::homeDir(), 20, {},
                                                       QByteArray(2'000'000, 'i'));
        QCOMPARE(result.stdout, QString("gone\n"));
        QCOMPARE(result.status, 0);
    }

    void cancellingStopsTheChild()
    {
        const QString marker = test::homeDir() + "/got-term";
        std::stop_source source;
        std::thread canceller([&] {
            std::this_thread::sleep_for(500ms);
            source.request_stop();
        });
        QElapsedTimer timer;
        timer.start();
        bool cancelled = false;
        try {
            Subprocess::runCancellable(
                shell, {"-c", "trap 'echo term > \"$0\"; exit 0' TERM; while :; do sleep 0.1; done", marker},
                test::homeDir(), 30, {}, std::nullopt, {}, source.get_token());
        } catch (const Cancelled&) {
            cancelled = true;
        }
        // Joined before the checks: a failed one returns, and destroying a thread that is still
        // joinable ends the program.
        canceller.join();
        QVERIFY(cancelled);
        QVERIFY(secondsSince(timer) < 4);
        // SIGKILL cannot be trapped, so the marker shows that SIGTERM came first and left the
        // script time to run its handler.
        QCOMPARE(test::readFile(marker), QByteArray("term\n"));
    }

    void cancelledBeforeTheCallStartsNothing()
    {
        const QString marker = test::homeDir() + "/started";
        std::stop_source source;
        source.request_stop();
        QVERIFY_THROWS_EXCEPTION(Cancelled,
                                 Subprocess::runCancellable(shell, {"-c", "touch \"$0\"", marker}, test::homeDir(), 5,
                                                            {}, std::nullopt, {}, source.get_token()));
        // Gives a child started by mistake time to create the marker.
        std::this_thread::sleep_for(200ms);
        QVERIFY(!QFile::exists(marker));
    }
};

TAVRIN_TEST(SubprocessTest)
#include "SubprocessTest.moc"
