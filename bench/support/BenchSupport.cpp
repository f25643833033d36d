#include "bench/support/BenchSupport.h"

#include "common/ProcessRunner.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tavrin::bench {

double timeBest(int repeats, const std::function<void()>& work)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

double timeShell(int repeats, const QString& command)
{
    return timeBest(repeats, [&] {
        const auto result = ProcessRunner::run({.program = QStringLiteral("/bin/sh"),
                                                .arguments = {QStringLiteral("-c"), command},
                                                .decoding = ProcessRequest::Decoding::lenient});
        if (!result.succeeded()) {
            std::fprintf(stderr, "peer command failed: %s\n%s\n", qPrintable(command), qPrintable(result.errorOutput));
            std::exit(1);
        }
    });
}

QByteArray shellOutput(const QString& command)
{
    QProcess shell;
    shell.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
        std::fprintf(stderr, "peer command failed: %s\n", qPrintable(command));
        std::exit(1);
    }
    return shell.readAllStandardOutput();
}

void header(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

void report(const QString& name, double systemSeconds, double peerSeconds, const QString& peer, const QString& aim)
{
    std::printf("%s: system %.4f s, peer %.4f s (%s), ratio %.2f (aim: %s)\n", qPrintable(name), systemSeconds,
                peerSeconds, qPrintable(peer), systemSeconds / peerSeconds, qPrintable(aim));
    std::fflush(stdout);
}

QString scratchDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

void isolateHome(const QString& root)
{
    qputenv("HOME", root.toUtf8());
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (root + QStringLiteral("/xdg")).toUtf8());
    qputenv("GIT_CONFIG_NOSYSTEM", "1");
    qputenv("GIT_AUTHOR_NAME", "Bench");
    qputenv("GIT_AUTHOR_EMAIL", "bench@example.com");
    qputenv("GIT_COMMITTER_NAME", "Bench");
    qputenv("GIT_COMMITTER_EMAIL", "bench@example.com");
}

} // namespace tavrin::bench
