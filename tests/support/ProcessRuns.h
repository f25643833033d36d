#pragma once

// Whether a process has not ended (a zombie has); read from /proc, not from QProcess, whose
// state follows only once the event loop runs, and which knows only the test's own children.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tavrin::test {

inline bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

} // namespace tavrin::test
