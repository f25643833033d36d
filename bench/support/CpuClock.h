#pragma once

// The processor time a benchmark's side used, user and system together, its ended children
// included: a busy machine stretches the clock time of both sides, but changes far less the work
// each side asks of the processor. Printed beside the clock times, so that a change to the work
// itself shows at any load.

#include "bench/support/BenchSupport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace tavrin::bench {

// Seconds of processor time this process and the children it has waited for have used so far.
inline double cpuSeconds()
{
    const auto seconds = [](const rusage& use) {
        return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec)
            + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    };
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self) + seconds(children);
}

// User and system processor time of another process in milliseconds (/proc/PID/stat); the
// benchmark fails when the process is gone.
inline qint64 processorMsOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("process %1 is gone").arg(pid));
    const QByteArray stat = file.readAll();
    // The name in parentheses may hold spaces; the fields after it are counted from field 3.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        fail(QStringLiteral("unreadable /proc/%1/stat").arg(pid));
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
}

// Prints "name: processor time system X s, peer Y s, ratio Z".
inline void reportCpu(const QString& name, double systemSeconds, double peerSeconds)
{
    std::printf("%s: processor time system %.4f s, peer %.4f s, ratio %s\n", qPrintable(name), systemSeconds,
                peerSeconds, qPrintable(ratioText(systemSeconds / peerSeconds)));
    std::fflush(stdout);
}

} // namespace tavrin::bench
