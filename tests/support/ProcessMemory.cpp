/*
 * Reads single figures from a process's status file under /proc; the public functions differ only
 * in the field and the process they ask for.
 */
#include "tests/support/ProcessMemory.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

namespace tavrin::test {

namespace {

// The figure of /proc/<pid>/status named `field` ("VmRSS"), in bytes; 0 when it cannot be read.
qint64 statusFigure(qint64 pid, const QString& field)
{
    QFile status(u"/proc/"_qs + QString::number(pid) + u"/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression figure(field + u":\\s+(\\d+) kB"_qs);
    // A line `VmRSS: 2048 kB` gives 2048 * 1024 = 2097152 bytes. Without a matching line the
    // capture is empty and converts to 0, the same result as for an unreadable file.
    return figure.match(QString::fromLatin1(status.readAll())).captured(1).toLongLong() * 1024;
}

} // namespace

qint64 residentBytesOf(qint64 pid)
{
    return statusFigure(pid, u"VmRSS"_qs);
}

qint64 ownResidentBytes()
{
    return residentBytesOf(QCoreApplication::applicationPid());
}

qint64 peakResidentBytesOf(qint64 pid)
{
    return statusFigure(pid, u"VmHWM"_qs);
}

qint64 peakAddressSpaceOf(qint64 pid)
{
    return statusFigure(pid, u"VmPeak"_qs);
}

} // namespace tavrin::test
