#pragma once

// Files as large as a test needs without writing their bytes: the blocks are allocated, so du
// counts them, at once.

#include <QString>

namespace tavrin::test {

// Creates `path` (and its folders) with `bytes` allocated; fails the test when it cannot.
void allocateFile(const QString& path, qint64 bytes);

} // namespace tavrin::test
