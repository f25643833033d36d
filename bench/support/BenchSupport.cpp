/*
 * Times a piece of work in this process or a peer's shell command, and prints the two as a ratio.
 * Every measurement ends in timeBest, and every shell command passes through one check that ends
 * the program when it fails, so a returned time or output comes from a command that succeeded. The
 * folder from scratchDir is listed for the early end on its first call, which is how fail and
 * peerMissing can remove it.
 */
#include "bench/support/BenchSupport.h"

#include "bench/support/EarlyEnd.h"
#include "bench/support/QuickMode.h"
#include "bench/support/ScratchFolder.h"
#include "bench/support/ShellCommand.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tavrin::bench {

void waitUntil(const std::function<bool()>& done)
{
    // `done` is tested again only after an event has woken this thread, so whatever makes it true
    // must also bring an event here.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double timeBest(int repeats, const std::function<void()>& work)
{
    double best = std::numeric_limits<double>::max();
    // `work` runs several times, so it must reset any sums it keeps; with `repeats` at 0 outside
    // the quick mode the result stays the largest double.
    for (int i = 0; i < (quickMode() ? 1 : repeats); ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

namespace {

ShellCommand succeeded(const QString& command)
{
    ShellCommand result = ShellCommand::run(command);
    // The command and its error text go in through one arg call, so a "%3" inside the command is
    // not taken for a place to fill.
    if (!result.succeeded())
        fail(QStringLiteral("peer command failed (exit %1): %2\n%3")
                 .arg(result.exitCode)
                 .arg(command, QString::fromUtf8(result.errorOutput)));
    return result;
}

} // namespace

double timeShell(int repeats, const QString& command, QByteArray* output)
{
    return timeBest(repeats, [&] {
        // Not const, so that the output is moved out: a copy would count into the timed seconds.
        ShellCommand result = succeeded(command);
        if (output)
            *output = std::move(result.output);
    });
}

double timeShellWork(int repeats, const QString& command, const QString& idle, QByteArray* output)
{
    double whole = std::numeric_limits<double>::max();
    double start = std::numeric_limits<double>::max();
    for (int i = 0; i < (quickMode() ? 1 : repeats); ++i) {
        whole = std::min(whole, timeShell(1, command, output));
        start = std::min(start, timeShell(1, idle));
    }
    // The two minimums may come from different rounds: 0.050 s less 0.048 s gives 0.002 s, while
    // 0.048 s less 0.050 s gives the floor, which keeps the ratio's divisor above zero.
    return std::max(whole - start, 1e-6);
}

QByteArray shellOutput(const QString& command)
{
    return succeeded(command).output;
}

void fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    // Exits without running destructors; a second failing thread still prints its message, then
    // waits in there for good.
    earlyEnd::endNow(1);
}

void peerMissing(const QString& reason)
{
    std::printf("PEER MISSING: %s\n", qPrintable(reason));
    std::fflush(stdout);
    earlyEnd::endNow(peerMissingStatus);
}

void header(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

void report(const QString& name, double systemSeconds, double peerSeconds, const QString& peer, const Aim& aim)
{
    // 0.5 s against 2.0 s gives 0.25: below 1 the system is the faster side.
    const double ratio = systemSeconds / peerSeconds;
    std::printf("%s: system %.4f s, peer %.4f s (%s), ratio %s (%s)\n", qPrintable(name), systemSeconds, peerSeconds,
                qPrintable(peer), qPrintable(ratioText(ratio)), qPrintable(aim.describe()));
    // The quick mode's small sizes say nothing of the ratio.
    if (!quickMode() && aim.missedBy(ratio))
        std::printf("%s: %s: ratio %s, %s\n", missedAimMark, qPrintable(name), qPrintable(ratioText(ratio)),
                    qPrintable(aim.describe()));
    std::fflush(stdout);
}

QString scratchDir()
{
    // Gone as the program ends, unless the disk holds its removal up past the patience: that goes
    // on alone then, so that a busy disk does not keep the benchmark from ending.
    static const ScratchFolder folder(quickMode() ? std::chrono::seconds(20) : std::chrono::seconds(120));
    // A static, so the listing happens once, after the folder exists; the early end skips the
    // folder's destructor and needs the path.
    static const bool listed = (earlyEnd::setScratch(folder.path()), true);
    Q_UNUSED(listed);
    return folder.path();
}

void isolateHome(const QString& root)
{
    qputenv("HOME", root.toUtf8());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (root + QStringLiteral("/xdg")).toUtf8());
    // With the system's settings shut out and a fresh HOME, git finds no identity in its files, so
    // commits take it from these variables.
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_AUTHOR_NAME", "Bench");
    qputenv("GIT_AUTHOR_EMAIL", "bench@example.com");
    qputenv("GIT_COMMITTER_NAME", "Bench");
    qputenv("GIT_COMMITTER_EMAIL", "bench@example.com");
}

} // namespace tavrin::bench
