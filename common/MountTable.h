#pragma once

// The mount points of this process's view of the file systems, read from /proc/self/mountinfo
// (names with blanks, tabs, line feeds or backslashes come octal-escaped there and are
// unescaped here). It tells which mount a path lies on, so that a move is never made across
// two file systems.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavrin {

class MountTable final {
public:
    MountTable() = default;
    explicit MountTable(QStringList points) : m_points(std::move(points)) {}

    // The mount points of a mountinfo text; lines it cannot read are left out.
    static MountTable parse(const QByteArray& mountinfo);
    // The table of this process; only "/" when it cannot be read.
    static MountTable current();

    const QStringList& points() const { return m_points; }
    // The mount point `path` (absolute, cleaned) lies on: the longest point that is the path
    // or a folder above it; "/" when none is.
    QString mountOf(const QString& path) const;

private:
    QStringList m_points;
};

} // namespace tavrin
