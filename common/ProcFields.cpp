/*
 * Turns raw /proc bytes into text and a user id; only workingDirectory() reads from the system
 * itself, the others parse bytes their caller has already read.
 */
#include "common/ProcFields.h"

#include <QFileInfo>
#include <QList>

namespace tavrin::ProcFields {

QString commandLine(const QByteArray& cmdline)
{
    QByteArray bytes = cmdline;
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes.replace('\0', ' '));
}

QString firstArgument(const QByteArray& cmdline)
{
    return QString::fromUtf8(cmdline.left(cmdline.indexOf('\0')));
}

std::optional<uid_t> realUid(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        bool ok = false;
        // The real id comes first of those on the line: tab-separated "1000 0 0 0" is simplified
        // to single blanks, and value(0) then gives 1000.
        const uint uid = line.mid(4).simplified().split(' ').value(0).toUInt(&ok);
        return ok ? std::optional(uid_t(uid)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> workingDirectory(qint64 pid)
{
    const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
    if (cwd.isEmpty() || cwd == QStringLiteral("/"))
        return std::nullopt;
    return cwd;
}

} // namespace tavrin::ProcFields
