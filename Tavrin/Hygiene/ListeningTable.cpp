#include "Tavrin/Hygiene/ListeningTable.h"

#include <algorithm>
#include <optional>

namespace tavrin::Abraeumer {

namespace {

constexpr int columnsBeforeOwners = 5; // state, receive queue, send queue, local, peer

void addSorted(QList<int>& ports, int port)
{
    const auto at = std::lower_bound(ports.begin(), ports.end(), port);
    if (at == ports.end() || *at != port)
        ports.insert(at, port);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

// A reader of one line, by position; every step either consumes what it expects or fails.
class Cursor {
public:
    explicit Cursor(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    QChar peek() const { return m_text[m_at]; }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(m_text[m_at]))
            ++m_at;
    }
    QStringView word()
    {
        skipBlanks();
        const qsizetype start = m_at;
        while (!atEnd() && !isBlank(m_text[m_at]))
            ++m_at;
        return m_text.mid(start, m_at - start);
    }
    bool startsWith(QStringView expected) const { return m_text.mid(m_at).startsWith(expected); }
    bool take(QStringView expected)
    {
        if (!m_text.mid(m_at).startsWith(expected))
            return false;
        m_at += expected.size();
        return true;
    }
    std::optional<qint64> number()
    {
        const qsizetype start = m_at;
        while (!atEnd() && m_at - start < 10 && m_text[m_at].isDigit() && m_text[m_at].unicode() < 128)
            ++m_at;
        const QStringView digits = m_text.mid(start, m_at - start);
        // ss writes no leading zeros and no number longer than ten digits.
        if (digits.isEmpty() || (digits.size() > 1 && digits.front() == u'0') || (!atEnd() && m_text[m_at].isDigit()))
            return std::nullopt;
        return digits.toLongLong();
    }
    // A quoted name: anything up to the closing quote, a backslash escaping the next character.
    bool skipQuoted()
    {
        if (!take(u"\""))
            return false;
        while (!atEnd()) {
            const QChar c = m_text[m_at++];
            if (c == u'"')
                return true;
            if (c == u'\\' && !atEnd())
                ++m_at;
        }
        return false;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// ("name",pid=N,fd=M): the pid, or none when the entry does not read.
std::optional<qint64> entry(Cursor& cursor)
{
    if (!cursor.take(u"(") || !cursor.skipQuoted() || !cursor.take(u",pid="))
        return std::nullopt;
    const std::optional<qint64> pid = cursor.number();
    if (!pid || *pid <= 0 || !cursor.take(u",fd=") || !cursor.number() || !cursor.take(u")"))
        return std::nullopt;
    return pid;
}

// users:(entry,entry,...) up to a blank or the end: the pids, or none when the field does not read.
std::optional<QList<qint64>> owners(Cursor& cursor)
{
    if (!cursor.take(u"users:("))
        return std::nullopt;
    QList<qint64> pids;
    do {
        const std::optional<qint64> pid = entry(cursor);
        if (!pid)
            return std::nullopt;
        pids.append(*pid);
    } while (cursor.take(u","));
    if (!cursor.take(u")"))
        return std::nullopt;
    return cursor.atEnd() || isBlank(cursor.peek()) ? std::optional(pids) : std::nullopt;
}

// What ss -e writes after the owners ("uid:1000 ino:2160396 sk:8061 …"): the socket's inode, or
// none without a well-formed "ino:" word.
std::optional<quint64> inodeAfter(Cursor& cursor)
{
    for (QStringView word = cursor.word(); !word.isEmpty(); word = cursor.word()) {
        if (!word.startsWith(u"ino:"))
            continue;
        Cursor digits(word.mid(4));
        const std::optional<qint64> inode = digits.number();
        return inode && *inode > 0 && digits.atEnd() ? std::optional(quint64(*inode)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> localPort(QStringView local)
{
    const qsizetype colon = local.lastIndexOf(u':');
    if (colon < 0)
        return std::nullopt;
    bool read = false;
    const int port = local.mid(colon + 1).toInt(&read);
    return read && port > 0 && port <= 65535 ? std::optional(port) : std::nullopt;
}

} // namespace

ListeningTable ListeningTable::parse(QStringView listing)
{
    ListeningTable table;
    for (const QStringView line : listing.split(u'\n', Qt::SkipEmptyParts)) {
        Cursor cursor(line);
        QStringView columns[columnsBeforeOwners];
        for (QStringView& column : columns)
            column = cursor.word();
        const std::optional<int> port = localPort(columns[3]);
        // A line cut off by a line feed in a process name has too few columns to count.
        if (columns[4].isEmpty() || !port)
            continue;
        cursor.skipBlanks();
        if (!cursor.startsWith(u"users:("))
            continue; // no owner shown: another user's process
        const std::optional<QList<qint64>> pids = owners(cursor);
        if (!pids) {
            table.addUnsure(*port);
            continue;
        }
        for (const qint64 pid : *pids)
            table.add(pid, *port);
        if (const std::optional<quint64> inode = inodeAfter(cursor))
            table.inodes[*port].insert(*inode);
    }
    return table;
}

void ListeningTable::add(qint64 pid, int port)
{
    addSorted(ports[pid], port);
}

void ListeningTable::addUnsure(int port)
{
    addSorted(unsure, port);
}

} // namespace tavrin::Abraeumer
