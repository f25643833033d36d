#include "common/ProcessRunner.h"
#include "common/Cancelled.h"
#include "common/LaunchError.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <ctime>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(tavrin::ProcessRequest::Decoding)

namespace {

const QString shell = QStringLiteral("/bin/sh");

ProcessRequest script(const QString& text, const QStringList& extra = {})
{
    return ProcessRequest{.program = shell, .arguments = QStringList{"-c", text} + extra};
}

// Graces short enough not to wait out, long enough for a child to die of SIGTERM on a busy
// machine. The stop cases keep the application's own graces: they pin its 2 s promise.
ProcessRequest::Graces shortGraces()
{
    return {.afterTimeOut = 1500ms, .afterStop = 1s, .outputAfterEnd = 500ms};
}

double secondsSince(const QElapsedTimer& timer)
{
    return timer.elapsed() / 1000.0;
}

// Ends a process that a test script left running outside the child's group.
void killRecordedPid(const QString& pidFile)
{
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
    const QByteArray stat = test::readFile("/proc/" + QString::number(pid) + "/stat");
    return stat.mid(stat.lastIndexOf(')') + 2, 1) == "Z";
}

// The grandchild a script recorded is gone (or a zombie about to be reaped by init).
bool grandchildIsGone()
{
    const int pid = test::readFile(grandchildPidFile()).trimmed().toInt();
    return pid > 0 && (::kill(pid, 0) != 0 || isZombie(pid));
}

// The stop signals a child must get at their defaults.
constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGPIPE, SIGHUP, SIGQUIT};

// For its lifetime the caller ignores the stop signals (as libdbus does SIGPIPE) and blocks
// SIGUSR1 and SIGTERM in the calling thread; ignored signals outlive exec unless the spawn
// resets them, and so does a blocked mask.
class CallerSignals final {
public:
    CallerSignals()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        for (std::size_t i = 0; i < std::size(stopSignals); ++i)
            ::sigaction(stopSignals[i], &ignore, &m_previous[i]);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        sigaddset(&blocked, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &blocked, &m_previousMask);
    }
    ~CallerSignals()
    {
        pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
        for (std::size_t i = 0; i < std::size(stopSignals); ++i)
            ::sigaction(stopSignals[i], &m_previous[i], nullptr);
    }
    CallerSignals(const CallerSignals&) = delete;
    CallerSignals& operator=(const CallerSignals&) = delete;

private:
    struct sigaction m_previous[std::size(stopSignals)]{};
    sigset_t m_previousMask{};
};

// A mask line ("SigIgn:\t0000000000001000") of /proc/<pid>/status.
quint64 statusMask(const QString& status, const QString& name)
{
    for (const QString& line : status.split(u'\n')) {
        if (line.startsWith(name + u':'))
            return line.mid(name.size() + 1).trimmed().toULongLong(nullptr, 16);
    }
    return ~quint64(0);
}

// A script that starts a grandchild in its group, records its id, and waits for it.
QString withGrandchild(const QString& prefix)
{
    return prefix + "sh -c 'echo $$ > \"$0\"; exec sleep 30' " + grandchildPidFile() + " & echo started; wait";
}

} // namespace

class ProcessRunnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void exitCodeAndStreams_data()
    {
        QTest::addColumn<bool>("gated");
        QTest::newRow("gated") << true;
        QTest::newRow("not gated") << false;
    }
    void exitCodeAndStreams()
    {
        QFETCH(bool, gated);
        ProcessRequest request = script("printf out; printf 'err\\n' >&2; exit 3");
        request.gated = gated;
        const auto result = ProcessRunner::run(request);
        QCOMPARE(result.output, QString("out"));
        QCOMPARE(result.errorOutput, QString("err\n"));
        QCOMPARE(result.exitCode, 3);
        QCOMPARE(result.signal, std::nullopt);
        QVERIFY(!result.timedOut);
        QVERIFY(!result.succeeded());
        QCOMPARE(ProcessRunner::gate().freePermits(), ProcessRunner::gatePermits);
    }

    // The ending signal is a field of its own, never mixed into the exit code.
    void signalIsItsOwnField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<std::optional<int>>("signal");
        QTest::newRow("killed") << "kill -KILL $$" << -1 << std::optional<int>(SIGKILL);
        QTest::newRow("terminated") << "kill -TERM $$" << -1 << std::optional<int>(SIGTERM);
        QTest::newRow("exit code 9 is no signal") << "exit 9" << 9 << std::optional<int>();
        QTest::newRow("exit code 15 is no signal") << "exit 15" << 15 << std::optional<int>();
        QTest::newRow("success") << "true" << 0 << std::optional<int>();
    }
    void signalIsItsOwnField()
    {
        QFETCH(QString, text);
        QFETCH(int, exitCode);
        QFETCH(std::optional<int>, signal);
        const auto result = ProcessRunner::run(script(text));
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.signal, signal);
        QVERIFY(!result.timedOut);
        QCOMPARE(result.succeeded(), exitCode == 0 && !signal);
    }

    void folderAndEnvironment_data()
    {
        QTest::addColumn<QStringList>("set"); // NAME=VALUE
        QTest::addColumn<QStringList>("removing");
        QTest::addColumn<QString>("expected"); // TAVRIN_PROBE, then TAVRIN_NEW
        QTest::newRow("inherited") << QStringList{} << QStringList{} << "present|unset";
        QTest::newRow("withheld") << QStringList{} << QStringList{"TAVRIN_PROBE", "NEVER_SET_X"} << "unset|unset";
        QTest::newRow("set") << QStringList{"TAVRIN_NEW=new value"} << QStringList{} << "present|new value";
        QTest::newRow("replaced") << QStringList{"TAVRIN_PROBE=replaced"} << QStringList{} << "replaced|unset";
        QTest::newRow("removal wins over set")
            << QStringList{"TAVRIN_NEW=x", "TAVRIN_PROBE=y"} << QStringList{"TAVRIN_NEW"} << "y|unset";
    }
    void folderAndEnvironment()
    {
        QFETCH(QStringList, set);
        QFETCH(QStringList, removing);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        ProcessRequest request = script(
            "pwd -P; echo \"${TAVRIN_PROBE-unset}|${TAVRIN_NEW-unset}\"; echo ${HOME:+home}");
        request.folder = folder.path();
        for (const QString& pair : set)
            request.setEnvironment.insert(pair.section('=', 0, 0), pair.section('=', 1));
        request.removeEnvironment = removing;
        qputenv("TAVRIN_PROBE", "present");
        const auto result = ProcessRunner::run(request);
        qunsetenv("TAVRIN_PROBE");
        const QString expectedFolder = QFileInfo(folder.path()).canonicalFilePath();
        QCOMPARE(result.output, expectedFolder + "\n" + expected + "\nhome\n");
    }

    void launchErrors_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("gated");
        const QString missing = test::homeDir() + "/no-such-program";
        QTest::newRow("missing program") << missing << QString() << false;
        QTest::newRow("missing program, gated") << missing << QString() << true;
        QTest::newRow("missing folder") << "/bin/true" << test::homeDir() + "/missing-folder" << true;
    }
    void launchErrors()
    {
        QFETCH(QString, program);
        QFETCH(QString, folder);
        QFETCH(bool, gated);
        try {
            ProcessRunner::run({.program = program, .folder = folder, .gated = gated});
            QFAIL("no error");
        } catch (const LaunchError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QString::fromLocal8Bit(std::strerror(ENOENT)));
        }
        QCOMPARE(ProcessRunner::gate().freePermits(), ProcessRunner::gatePermits);
    }

    // Several MB on both streams, alternating, so a runner that drained one stream at a time
    // would stall on the other's full pipe.
    void floodOnBothStreams()
    {
        const auto result = ProcessRunner::run(script("head -c 3000000 /dev/zero | tr '\\0' e >&2;"
                                                      "head -c 4000000 /dev/zero | tr '\\0' o;"
                                                      "head -c 2000000 /dev/zero | tr '\\0' e >&2"));
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.output.size(), 4000000);
        QCOMPARE(result.errorOutput.size(), 5000000);
        QCOMPARE(result.output.count('o'), 4000000);
    }

    void decoding_data()
    {
        QTest::addColumn<ProcessRequest::Decoding>("decoding");
        QTest::addColumn<QString>("expectedOut");
        QTest::addColumn<QString>("expectedError");
        const QString fine = QString::fromUtf8("fine ✓");
        QTest::newRow("strict: empty text") << ProcessRequest::Decoding::strict << "" << fine;
        QTest::newRow("lenient: replaced") << ProcessRequest::Decoding::lenient
                                           << QString::fromUtf8("a\xEF\xBF\xBD"
                                                                "b")
                                           << fine;
        QTest::newRow("bytes: each byte kept") << ProcessRequest::Decoding::bytes
                                               << QString::fromLatin1("a\xFF"
                                                                      "b")
                                               << QString::fromLatin1("fine \xE2\x9C\x93");
    }
    void decoding()
    {
        QFETCH(ProcessRequest::Decoding, decoding);
        QFETCH(QString, expectedOut);
        QFETCH(QString, expectedError);
        ProcessRequest request = script("printf 'a\\377b'; printf 'fine \\342\\234\\223' >&2");
        request.decoding = decoding;
        const auto result = ProcessRunner::run(request);
        QCOMPARE(result.output, expectedOut);
        QCOMPARE(result.errorOutput, expectedError);
    }

    // The time-out stops the child's whole group: SIGTERM, and SIGKILL after the grace.
    void timeOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("signal");
        QTest::addColumn<double>("minSeconds");
        QTest::addColumn<double>("maxSeconds");
        const double grace = std::chrono::duration<double>(shortGraces().afterTimeOut).count();
        QTest::newRow("sleeping child") << "exec sleep 30" << SIGTERM << 0.9 << 2.5;
        // Its end of output tells nothing of its end.
        QTest::newRow("sleeping child, streams closed") << "exec >&- 2>&-; exec sleep 30" << SIGTERM << 0.9 << 2.5;
        // The shell and its sleep ignore SIGTERM.
        QTest::newRow("ignores SIGTERM") << "trap '' TERM; sleep 30" << SIGKILL << 0.9 + grace << 3.0 + grace;
        // A grandchild that stays in the group and holds the output pipe ends with it.
        QTest::newRow("grandchild in group") << withGrandchild("") << SIGTERM << 0.9 << 2.5;
        QTest::newRow("grandchild in group, SIGTERM ignored")
            << withGrandchild("trap '' TERM; ") << SIGKILL << 0.9 + grace << 3.0 + grace;
    }
    void timeOut()
    {
        QFETCH(QString, text);
        QFETCH(int, signal);
        QFETCH(double, minSeconds);
        QFETCH(double, maxSeconds);
        QFile::remove(grandchildPidFile());
        ProcessRequest request = script(text);
        request.timeout = 1s;
        request.graces = shortGraces();
        request.gated = true;
        QElapsedTimer timer;
        timer.start();
        const auto result = ProcessRunner::run(request);
        const double seconds = secondsSince(timer);
        QCOMPARE(result.signal, std::optional<int>(signal));
        QVERIFY(result.timedOut);
        QVERIFY(!result.succeeded());
        QVERIFY2(seconds >= minSeconds && seconds <= maxSeconds, qPrintable(QString::number(seconds)));
        QCOMPARE(ProcessRunner::gate().freePermits(), ProcessRunner::gatePermits);
        if (text.contains(grandchildPidFile()))
            QTRY_VERIFY_WITH_TIMEOUT(grandchildIsGone(), 2000);
    }

    // A process that left the child's group keeps the output pipe open after the child has
    // ended: the call returns after the grace period with what was printed.
    void escapedGrandchildDoesNotHoldTheCall_data()
    {
        QTest::addColumn<QString>("redirect"); // of the grandchild's streams
        QTest::newRow("both streams held") << "";
        QTest::newRow("error stream held") << ">/dev/null";
    }
    void escapedGrandchildDoesNotHoldTheCall()
    {
        QFETCH(QString, redirect);
        const QString pidFile = test::homeDir() + "/escaped.pid";
        QElapsedTimer timer;
        timer.start();
        ProcessRequest request = script("setsid sh -c 'echo $$ > \"$0\"; exec sleep 30' " + pidFile + " " + redirect
                                        + " & echo done; exit 4");
        request.graces = shortGraces();
        request.gated = true;
        const auto result = ProcessRunner::run(request);
        const double seconds = secondsSince(timer);
        killRecordedPid(pidFile);
        QCOMPARE(result.output, QString("done\n"));
        QCOMPARE(result.exitCode, 4);
        const double grace = std::chrono::duration<double>(shortGraces().outputAfterEnd).count();
        QVERIFY2(seconds >= grace - 0.1 && seconds < grace + 1.5, qPrintable(QString::number(seconds)));
        QCOMPARE(ProcessRunner::gate().freePermits(), ProcessRunner::gatePermits);
    }

    // The call waits for a child that outlives its output, or keeps it, without spinning: its
    // thread spends next to no processor time on the wait, and the child's own exit code comes back.
    void waitingCostsNoProcessorTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("output");
        QTest::newRow("output kept open") << "sleep 0.6; exit 3"
                                          << "";
        QTest::newRow("output closed") << "exec >&- 2>&-; sleep 0.6; exit 3"
                                       << "";
        QTest::newRow("output on /dev/null") << "exec >/dev/null 2>&1; sleep 0.6; exit 3"
                                             << "";
        QTest::newRow("output closed after a line") << "echo early; exec >&- 2>&-; sleep 0.6; exit 3"
                                                    << "early\n";
    }
    void waitingCostsNoProcessorTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, output);
        const auto threadProcessorTime = [] {
            timespec now{};
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return now.tv_sec + now.tv_nsec / 1e9;
        };
        QElapsedTimer timer;
        timer.start();
        const double before = threadProcessorTime();
        const auto result = ProcessRunner::run(script(text));
        const double spent = threadProcessorTime() - before;
        QCOMPARE(result.exitCode, 3);
        QCOMPARE(result.output, output);
        QVERIFY2(secondsSince(timer) >= 0.5, qPrintable(QString::number(secondsSince(timer))));
        QVERIFY2(spent < 0.1, qPrintable(QString::number(spent)));
    }

    void linesReachTheCallbackInOrder()
    {
        QStringList lines;
        ProcessRequest request = script("printf 'a\\nb\\r\\n\\nc'");
        request.onLine = [&](const QString& line) { lines << line; };
        const auto result = ProcessRunner::run(request);
        QCOMPARE(lines, (QStringList{"a", "b\r", ""}));
        QCOMPARE(result.output, QString("a\nb\r\n\nc"));
    }

    // Both streams report their own lines; neither takes the other's.
    void errorLinesReachTheirOwnCallback()
    {
        QStringList lines, errorLines;
        ProcessRequest request = script("echo out1; echo err1 >&2; echo out2; printf 'err2\\nrest' >&2");
        request.onLine = [&](const QString& line) { lines << line; };
        request.onErrorLine = [&](const QString& line) { errorLines << line; };
        const auto result = ProcessRunner::run(request);
        QCOMPARE(lines, (QStringList{"out1", "out2"}));
        QCOMPARE(errorLines, (QStringList{"err1", "err2"}));
        QCOMPARE(result.errorOutput, QString("err1\nerr2\nrest"));
    }

    void outputBeyondTheTailLimitKeepsItsEnd()
    {
        // 90,000 lines of 100 bytes: 9,000,000 bytes, of which the last 80,000 lines are kept.
        int lineCount = 0;
        QString firstLine;
        ProcessRequest request = script("awk 'BEGIN { for (i = 0; i < 90000; i++) printf \"%099d\\n\", i }'");
        request.outputTailBytes = ProcessRunner::longJobOutputBytes;
        request.onLine = [&](const QString& line) {
            if (lineCount++ == 0)
                firstLine = line;
        };
        const auto result = ProcessRunner::run(request);
        QCOMPARE(lineCount, 90000);
        QCOMPARE(firstLine, QString(99, '0'));
        QCOMPARE(qsizetype(result.output.size()), qsizetype(ProcessRunner::longJobOutputBytes));
        QVERIFY(result.output.startsWith(QString::number(10000).rightJustified(99, '0') + "\n"));
        QVERIFY(result.output.endsWith(QString::number(89999).rightJustified(99, '0') + "\n"));
    }

    // A child that writes without end is ended once past the head limit: the call returns with
    // the first bytes while the child would still be writing, its time-out far away.
    void outputBeyondTheHeadLimitEndsTheChild()
    {
        ProcessRequest request = script("printf start; exec cat /dev/zero");
        request.outputHeadBytes = 100'000;
        request.timeout = std::chrono::minutes(5);
        request.graces = shortGraces();
        const auto result = ProcessRunner::run(request);
        QVERIFY(result.outputCut);
        QVERIFY(!result.timedOut);
        QVERIFY(!result.succeeded());
        QCOMPARE(result.output.size(), 100'000);
        QVERIFY(result.output.startsWith("start"));
    }

    // Output within the limit is whole, and the run succeeds.
    void outputWithinTheHeadLimitIsWhole()
    {
        ProcessRequest request = script("head -c 100000 /dev/zero | tr '\\0' h");
        request.outputHeadBytes = 100'000;
        const auto result = ProcessRunner::run(request);
        QVERIFY(result.succeeded());
        QVERIFY(!result.outputCut);
        QCOMPARE(result.output, QString(100'000, 'h'));
    }

    void overlongLineIsShortenedAtItsFront()
    {
        QStringList lines;
        ProcessRequest request = script("head -c 3000000 /dev/zero | tr '\\0' x; printf 'y\\nz\\n'");
        request.onLine = [&](const QString& line) { lines << line; };
        ProcessRunner::run(request);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith("xy"));
        QVERIFY2(qsizetype(lines[0].size()) >= qsizetype(ProcessRunner::unfinishedLineBytes)
                     && lines[0].size() < 1'100'000,
                 qPrintable(QString::number(lines[0].size())));
        QCOMPARE(lines[1], QString("z"));
    }

    void inputIsWrittenAndClosed_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("input");
        QTest::newRow("text") << std::optional<QByteArray>("hello\nworld\n");
        QTest::newRow("nothing: end of file at once") << std::optional<QByteArray>(QByteArray());
        QTest::newRow("absent: an empty closed input") << std::optional<QByteArray>();
        QTest::newRow("larger than a pipe") << std::optional<QByteArray>(QByteArray(1'000'000, 'i'));
    }
    void inputIsWrittenAndClosed()
    {
        QFETCH(std::optional<QByteArray>, input);
        ProcessRequest request = script("cat; echo end");
        request.input = input;
        request.timeout = 20s;
        const auto result = ProcessRunner::run(request);
        QVERIFY(!result.timedOut);
        QCOMPARE(result.output.toUtf8(), input.value_or(QByteArray()) + "end\n");
    }

    // The child never reads its input: the failed write must neither end the application
    // (SIGPIPE) nor hold the call.
    void unreadInputIsDropped()
    {
        ProcessRequest request = script("exec 0<&-; echo gone");
        request.input = QByteArray(2'000'000, 'i');
        request.timeout = 20s;
        const auto result = ProcessRunner::run(request);
        QCOMPARE(result.output, QString("gone\n"));
        QCOMPARE(result.exitCode, 0);
    }

    // A stop request ends the child's group and the call throws Cancelled well within 2 s,
    // even when the child ignores SIGTERM.
    void stopEndsTheGroupPromptly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("marker"); // what the child wrote on SIGTERM
        // $1 is made once the child has set its trap.
        QTest::newRow("ends on SIGTERM")
            << "trap 'echo term > \"$0\"; exit 0' TERM; : > \"$1\"; while :; do sleep 0.1; done"
            << QByteArray("term\n");
        QTest::newRow("ignores SIGTERM") << "trap '' TERM; : > \"$1\"; while :; do sleep 0.1; done" << QByteArray();
        QTest::newRow("grandchild in group") << withGrandchild("") << QByteArray();
    }
    void stopEndsTheGroupPromptly()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, marker);
        const QString markerFile = test::homeDir() + "/got-term";
        const QString readyFile = test::homeDir() + "/trap-set";
        QFile::remove(markerFile);
        QFile::remove(readyFile);
        QFile::remove(grandchildPidFile());
        std::stop_source source;
        ProcessRequest request = script(text, {markerFile, readyFile});
        request.stop = source.get_token();
        request.timeout = 30s;
        request.gated = true;
        // The stop comes once the child is ready for it: its trap set, or its grandchild's id written.
        QElapsedTimer timer;
        std::thread canceller([&] {
            const auto ready = [&] { return QFile::exists(readyFile) || QFileInfo(grandchildPidFile()).size() > 0; };
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            while (!ready() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(10ms);
            timer.start();
            source.request_stop();
        });
        bool cancelled = false;
        try {
            ProcessRunner::run(request);
        } catch (const Cancelled&) {
            cancelled = true;
        }
        canceller.join();
        const double seconds = secondsSince(timer);
        QVERIFY(cancelled);
        QVERIFY2(seconds < 1.5, qPrintable(QString::number(seconds)));
        QCOMPARE(ProcessRunner::gate().freePermits(), ProcessRunner::gatePermits);
        if (!marker.isEmpty())
            QCOMPARE(test::readFile(markerFile), marker);
        if (text.contains(grandchildPidFile()))
            QTRY_VERIFY_WITH_TIMEOUT(grandchildIsGone(), 2000);
    }

    // Runs on one thread share their wake-up descriptors: a run inside another's line callback
    // and a run after a stopped one each answer only their own stop.
    void runsOnOneThreadStopOnTheirOwn()
    {
        std::stop_source outerStop;
        ProcessRequest outer = script("echo line; sleep 30");
        outer.stop = outerStop.get_token();
        outer.timeout = 30s;
        QString inner;
        std::stop_source innerStop; // never requested
        outer.onLine = [&](const QString&) {
            ProcessRequest nested{.program = QStringLiteral("/bin/echo"), .arguments = {QStringLiteral("inner")}};
            nested.stop = innerStop.get_token();
            inner = ProcessRunner::run(nested).output;
            outerStop.request_stop();
        };
        QElapsedTimer timer;
        timer.start();
        QVERIFY_THROWS_EXCEPTION(Cancelled, ProcessRunner::run(outer));
        QVERIFY2(secondsSince(timer) < 2, qPrintable(QString::number(secondsSince(timer))));
        QCOMPARE(inner, QStringLiteral("inner\n"));

        ProcessRequest after = script("sleep 0.3; echo after");
        after.stop = innerStop.get_token();
        const auto result = ProcessRunner::run(after);
        QCOMPARE(result.output, QStringLiteral("after\n"));
        QCOMPARE(result.exitCode, 0);
    }

    // A launch leaves no descriptor behind: its pipes close and its wake-up goes back to the thread.
    void launchesLeaveNoDescriptorOpen()
    {
        const auto openDescriptors = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
        QVERIFY(ProcessRunner::run({.program = QStringLiteral("/bin/true")}).succeeded());
        const auto before = openDescriptors();
        for (int n = 0; n < 20; ++n)
            QVERIFY(ProcessRunner::run({.program = QStringLiteral("/bin/true"), .gated = true}).succeeded());
        QCOMPARE(openDescriptors(), before);
    }

    void stoppedBeforeTheCallStartsNothing()
    {
        const QString marker = test::homeDir() + "/started";
        std::stop_source source;
        source.request_stop();
        ProcessRequest request = script("touch \"$0\"", {marker});
        request.stop = source.get_token();
        QVERIFY_THROWS_EXCEPTION(Cancelled, ProcessRunner::run(request));
        // A child started anyway would leave its mark a moment later; nothing marks that none started.
        QVERIFY(!QTest::qWaitFor([&marker] { return QFile::exists(marker); }, 200));
    }

    // Whatever the caller has ignored or blocked, the program starts with the stop signals at
    // their defaults and nothing blocked, as the leader of a process group of its own.
    void childStartsWithDefaultSignalsInAGroupOfItsOwn()
    {
        ProcessResult result;
        {
            const CallerSignals callerSignals;
            result = ProcessRunner::run({.program = "/bin/cat", .arguments = {"/proc/self/status", "/proc/self/stat"}});
        }
        QVERIFY(result.succeeded());
        const quint64 ignored = statusMask(result.output, "SigIgn");
        for (const int signal : stopSignals)
            QVERIFY2(!(ignored & (quint64(1) << (signal - 1))), qPrintable(QString("signal %1 ignored").arg(signal)));
        QCOMPARE(statusMask(result.output, "SigBlk"), quint64(0));
        // /proc/self/stat: "pid (name) state ppid pgrp …"
        const QString stat = result.output.section(u'\n', -2, -2);
        const QStringList afterName = stat.mid(stat.lastIndexOf(u')') + 2).split(u' ');
        QCOMPARE(afterName.value(2), stat.section(u' ', 0, 0));
    }

    void detachedStartRunsOnItsOwn()
    {
        const QString marker = test::homeDir() + "/detached";
        QTemporaryDir folder;
        ProcessRunner::startDetached(
            {.program = shell, .arguments = {"-c", "pwd -P > \"$0\"", marker}, .folder = folder.path()});
        QTRY_COMPARE(test::readFile(marker).trimmed(), QFileInfo(folder.path()).canonicalFilePath().toUtf8());
        QVERIFY_THROWS_EXCEPTION(LaunchError, ProcessRunner::startDetached({.program = test::homeDir() + "/none"}));
    }
};

TAVRIN_TEST(ProcessRunnerTest)
#include "ProcessRunnerTest.moc"
