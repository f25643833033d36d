#pragma once

// Counts the writes of one project's record file (.wibbelt) from the moment it is made. Every
// whole-file write ends in a rename onto the record's name, which the kernel reports to an
// inotify watch on the project folder before the rename returns: once the writes have returned,
// the count holds them all, with no wait.

#include "common/FileDescriptor.h"

#include <QByteArray>
#include <QString>

namespace tavrin::test {

class RecordWrites final {
public:
    explicit RecordWrites(const QString& projectPath);

    // Whether the watch is in place and has missed nothing.
    bool watching() const { return m_fd.isOpen() && !m_overflowed; }
    // The writes so far.
    int count();

private:
    FileDescriptor m_fd;
    QByteArray m_name;
    int m_count = 0;
    bool m_overflowed = false;
};

} // namespace tavrin::test
