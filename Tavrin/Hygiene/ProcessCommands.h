#pragma once

// What the process sweep and the load watch read about single processes: the working folder,
// the full command lines of a set of processes, and the program that a command line names,
// looking past interpreters and shells. Functions without state; parentArgs() blocks.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin::LoadWatch {

// Programs that run another one: the label is the script they run.
const QSet<QString>& interpreters();
// Programs that say nothing about who started a process.
const QSet<QString>& uninformative();

// What follows the last "/" of a path: the whole text when it has none.
QString lastPathComponent(const QString& path);

// A tool of the system itself (ps, ss), from the system's own folders, never from the search
// path that stands fakes in for the developer's tools.
std::optional<QString> systemTool(const QString& name);

// The process's current folder; none when it cannot be read, is empty or is "/".
std::optional<QString> workingDirectory(qint64 pid);

// The full command lines of `pids` that can be read (from /proc); empty for no pids.
QHash<qint64, QString> parentArgs(const QList<qint64>& pids, std::stop_token stop = {});

// The program a command line names: its first word's last component, or for an interpreter
// the first later word with a path that is no option; none for a shell, a launcher or nothing.
std::optional<QString> parentLabel(const QString& args);

} // namespace tavrin::LoadWatch
