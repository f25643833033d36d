#pragma once

// The machine's process tree as one `ps` listing gives it, and whether a process descends from a
// coding agent or an editor: a server such a session started belongs to that session and is not
// offered for clearing. Functions without state.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

namespace tavrin::Abraeumer {

struct TreeEntry {
    qint64 ppid = 0;
    QString comm; // the program as the listing names it
    bool operator==(const TreeEntry&) const = default;
};

using ProcessTree = QHash<qint64, TreeEntry>;

// The tree as the session test reads it.
struct TreeMaps {
    QHash<qint64, qint64> parent;
    QHash<qint64, QString> comm;
};

// Lower-case program names of agent and editor processes.
const QSet<QString>& sessionHosts();
// Fragments of agent and editor installation paths, tested in this order.
const QStringList& sessionHostPaths();

// Whether a program, by its name or path, is an agent's or an editor's.
bool isSessionProgram(const QString& program);

// Lines of "pid ppid program": blanks before and between the columns count as one separator,
// the program keeps its inner blanks. Lines that do not read are skipped; a later line for a pid
// replaces an earlier one.
ProcessTree parsePsTree(const QString& listing);
TreeMaps maps(const ProcessTree& tree);
// The machine's tree now, from /proc; none when it cannot be read.
std::optional<ProcessTree> listTree(std::stop_token stop = {});

// Whether one of the first 12 ancestors of `pid` (never the process itself) is an agent or an
// editor, by its program's name or path. `comm` holds the listing's names; `executables` the
// programs' paths where they could be read, since the listing's name here is only the short one.
bool underSession(qint64 pid, const QHash<qint64, qint64>& parent, const QHash<qint64, QString>& comm,
                  const QHash<qint64, QString>& executables = {});

} // namespace tavrin::Abraeumer
