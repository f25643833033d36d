#pragma once

// What `ss -ltnpHe` says of the listening TCP sockets: each line's local port, the processes its
// owners field names and the socket's inode. That field is read by its grammar, users:(("name",pid=N,fd=M),...),
// so that a process name never adds an owner; a name holding a quote or a line feed can make
// the field unreadable, and its port is then kept as one whose owners are unsure. ss prints
// process names as the programs set them, so even a field that reads is only a claim: the sweep
// checks it against the sockets the processes hold, by the socket's inode that ss -e gives
// after the field.

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringView>

namespace tavrin::Abraeumer {

struct ListeningTable {
    QHash<qint64, QList<int>> ports; // the owners ss names, each with its ports, distinct and ascending
    QList<int> unsure; // ports whose owners field does not read, distinct and ascending
    QHash<int, QSet<quint64>> inodes; // the sockets of each port, where ss gives them (-e) after owners that read
    bool operator==(const ListeningTable&) const = default;

    static ListeningTable parse(QStringView listing);
    // Adds the port to the owner's, or to the unsure ones, keeping them distinct and ascending.
    void add(qint64 pid, int port);
    void addUnsure(int port);
};

} // namespace tavrin::Abraeumer
