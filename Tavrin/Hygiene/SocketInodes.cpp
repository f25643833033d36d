/*
 * Ties listening TCP ports to processes by socket inode, the number that the kernel's tables and a
 * process's descriptor links have in common. One direction parses table text into inodes by port
 * and merges the IPv4 and IPv6 tables; the other walks the process folders and keeps those whose
 * links name a wanted inode. A caller usually feeds inodes from the first into the second. What is
 * unreadable or malformed is skipped, so a result may be partial.
 */
#include "Tavrin/Hygiene/SocketInodes.h"

#include "Tavrin/Platform/ProcText.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <unistd.h>

namespace tavrin::SocketInodes {

namespace {

constexpr QByteArrayView listenState = "0A";
// Counted from 0 after splitting on blanks. The header line has more words than this suggests,
// because data lines join some pairs with a colon.
constexpr int inodeColumn = 9;

std::optional<quint64> number(QByteArrayView text, int base)
{
    bool read = false;
    const quint64 value = text.toULongLong(&read, base);
    return read ? std::optional(value) : std::nullopt;
}

// The views point into `line`, so the table's text must outlive them. A run of blanks separates
// like a single one.
QList<QByteArrayView> columns(QByteArrayView line)
{
    QList<QByteArrayView> found;
    qsizetype at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const qsizetype start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > start)
            found.append(line.sliced(start, at - start));
    }
    return found;
}

// "0100007F:1F90" gives 8080.
std::optional<int> portOf(QByteArrayView local)
{
    // Exactly four hex digits are required, so the value fits 16 bits and the cast to int loses
    // nothing; port 0 counts as none.
    const qsizetype colon = local.lastIndexOf(':');
    if (colon < 0 || local.size() - colon - 1 != 4)
        return std::nullopt;
    const std::optional<quint64> port = number(local.sliced(colon + 1), 16);
    return port && *port > 0 ? std::optional(int(*port)) : std::nullopt;
}

// A link's own text, which for a socket names no file.
QByteArray linkText(const QString& path)
{
    // readlink writes no terminating zero, so the length bounds the text. "socket:[", 20 digits
    // and "]" take 29 bytes; a longer link is cut.
    char text[64];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), text, sizeof text);
    return length > 0 ? QByteArray(text, length) : QByteArray();
}

} // namespace

QHash<int, Inodes> parseTable(QByteArrayView table)
{
    QHash<int, Inodes> sockets;
    qsizetype start = 0;
    while (start < table.size()) {
        qsizetype end = table.indexOf('\n', start);
        if (end < 0)
            end = table.size();
        const QList<QByteArrayView> fields = columns(table.sliced(start, end - start));
        start = end + 1;
        // This also drops the table's header, whose fourth word is "st".
        if (fields.size() <= inodeColumn || fields[3] != listenState)
            continue;
        const std::optional<int> port = portOf(fields[1]);
        const std::optional<quint64> inode = number(fields[inodeColumn], 10);
        if (port && inode && *inode > 0)
            sockets[*port].insert(*inode);
    }
    return sockets;
}

quint64 socketOf(QByteArrayView link)
{
    constexpr QByteArrayView prefix = "socket:[";
    if (!link.startsWith(prefix) || !link.endsWith(']'))
        return 0;
    // For "socket:[123]" that is 12 - 8 - 1 = 3 characters from position 8.
    return number(link.sliced(prefix.size(), link.size() - prefix.size() - 1), 10).value_or(0);
}

QHash<int, Inodes> listening(const QString& proc)
{
    QHash<int, Inodes> sockets;
    for (const QString& name : {QStringLiteral("/net/tcp"), QStringLiteral("/net/tcp6")}) {
        const std::optional<QByteArray> table = ProcText::read(proc + name);
        if (!table)
            continue;
        const QHash<int, Inodes> read = parseTable(*table);
        // A port listening in both tables keeps the inodes of both.
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            sockets[it.key()].unite(it.value());
    }
    return sockets;
}

Inodes heldBy(qint64 pid, const QString& proc)
{
    Inodes held;
    const QString folder = proc + u'/' + QString::number(pid) + QStringLiteral("/fd");
    const QDir descriptors(folder);
    // QDir::System is needed: a socket link points at no existing file, and Qt leaves such broken
    // links out otherwise.
    for (const QString& fd : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // A descriptor closed since the listing reads as empty text and gives 0.
        const quint64 inode = socketOf(linkText(folder + u'/' + fd));
        if (inode > 0)
            held.insert(inode);
    }
    return held;
}

QHash<qint64, Inodes> holders(const Inodes& wanted, const QString& proc)
{
    QHash<qint64, Inodes> found;
    if (wanted.isEmpty())
        return found;
    for (const QString& entry : QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid || pid <= 0)
            continue;
        const Inodes held = heldBy(pid, proc) & wanted;
        if (!held.isEmpty())
            found.insert(pid, held);
    }
    return found;
}

} // namespace tavrin::SocketInodes
