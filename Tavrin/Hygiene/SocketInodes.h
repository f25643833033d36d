#pragma once

// Which process holds which listening TCP socket, as the kernel tells it: the sockets of
// /proc/net/tcp and tcp6 by local port, and the socket inodes a process holds open (its fd
// links "socket:[inode]"). Only processes whose descriptors this user may read are seen.
// Functions without state; the readers of /proc block briefly.

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace tavrin::SocketInodes {

using Inodes = QSet<quint64>;

// The inodes of the listening sockets of one table's text (/proc/net/tcp), by local port.
QHash<int, Inodes> parseTable(QByteArrayView table);
// The socket inode a descriptor link names ("socket:[123]"); 0 for any other link.
quint64 socketOf(QByteArrayView link);

// Both tables under `proc`.
QHash<int, Inodes> listening(const QString& proc = QStringLiteral("/proc"));
// The socket inodes `pid` holds; none when its descriptors cannot be read.
Inodes heldBy(qint64 pid, const QString& proc = QStringLiteral("/proc"));
// Every process that holds one of `wanted`, with those of them it holds.
QHash<qint64, Inodes> holders(const Inodes& wanted, const QString& proc = QStringLiteral("/proc"));

} // namespace tavrin::SocketInodes
