/*
 * Reads the kernel's mount list into cleaned, distinct paths and finds the longest one that holds
 * a given path. A table is a snapshot: mounts made after current() are not in it.
 */
#include "common/MountTable.h"

#include "common/BoundedRead.h"

#include <QDir>
#include <QList>

namespace tavrin {

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// "\040" and its kin back to the byte they stand for.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray result;
    result.reserve(field.size());
    for (qsizetype at = 0; at < field.size(); ++at) {
        // A backslash without three octal digits after it is copied as it stands.
        if (field[at] == '\\' && at + 3 < field.size() && isOctal(field[at + 1]) && isOctal(field[at + 2])
            && isOctal(field[at + 3])) {
            // "\040" gives 0, 4 << 3 and 0, together 32, the blank.
            result += char(((field[at + 1] - '0') << 6) | ((field[at + 2] - '0') << 3) | (field[at + 3] - '0'));
            at += 3;
        } else {
            result += field[at];
        }
    }
    return result;
}

} // namespace

MountTable MountTable::parse(const QByteArray& mountinfo)
{
    QStringList points;
    for (const QByteArray& line : mountinfo.split('\n')) {
        // "ID PARENT MAJOR:MINOR ROOT MOUNT-POINT OPTIONS …": the fifth field.
        const QList<QByteArray> fields = line.split(' ');
        // Also drops the empty piece after the last line feed.
        if (fields.size() < 5)
            continue;
        // Unescaped only after the split, or a blank in a mount point's name would cut the field
        // in two.
        const QString point = QDir::cleanPath(QFile::decodeName(unescaped(fields[4])));
        if (point.startsWith(u'/') && !points.contains(point))
            points.append(point);
    }
    return MountTable(std::move(points));
}

MountTable MountTable::current()
{
    const std::optional<QByteArray> text = files::readAll(QStringLiteral("/proc/self/mountinfo"), files::cap::settings);
    return text ? parse(*text) : MountTable({QStringLiteral("/")});
}

QString MountTable::mountOf(const QString& path) const
{
    QString best = QStringLiteral("/");
    for (const QString& point : m_points) {
        // The added slash keeps "/home/ann" from holding "/home/anna"; "/" is asked for by itself
        // because "//" would match nothing.
        const bool holds = path == point || point == u'/' || path.startsWith(point + u'/');
        if (holds && point.size() > best.size())
            best = point;
    }
    return best;
}

} // namespace tavrin
