#pragma once

// Files as large as a test needs without writing their bytes: the blocks are allocated, so du
// counts them, at once.

#include <QString>

namespace tavrin::test {

// Creates `path` (and its folders) with `bytes` allocated; fails the test when it cannot.
void allocateFile(const QString& path, qint64 bytes);
// Links the file at `file` once more at `at` (on the same file system); the blocks the file takes
// on the disk, or -1 when it could not be linked.
qint64 linkAgain(const QString& file, const QString& at);
// The rows of a table whose column "linkedOutside" says whether the second link of a file lies
// outside what is removed, or beside the first inside it.
void secondLinkRows();

} // namespace tavrin::test
