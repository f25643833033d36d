#pragma once

// What a process's files in /proc say, read from their bytes: the command line (the arguments,
// each ended by a zero byte) and the owner on the status file's "Uid:" line. Any program chooses
// its own arguments, so nothing here trusts their bytes. And the folder a process works in.

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace tavrin::ProcFields {

// The arguments joined by blanks, as ps shows them; empty for none (a kernel thread).
QString commandLine(const QByteArray& cmdline);
// The first argument (argv[0] as the process started).
QString firstArgument(const QByteArray& cmdline);
// The real user id; none when the status has no readable "Uid:" line.
std::optional<uid_t> realUid(const QByteArray& status);
// The process's current folder (its /proc cwd link); none when it cannot be read, is empty or is "/".
std::optional<QString> workingDirectory(qint64 pid);

} // namespace tavrin::ProcFields
