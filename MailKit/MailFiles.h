#pragma once

// Writes of the mail library's files, owner read and write only: whole files atomically (a file
// that exists but cannot be read is copied aside before anything replaces it), and the logs by
// appending lines.

#include "common/Result.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace tavrin::mail::files {

// The file's bytes; absent when it is missing or cannot be read.
std::optional<QByteArray> readMailFile(const QString& path);

// Writes `data` to `path` atomically with mode 0600. `readable` says whether the current file
// could be read; when it exists and could not, a copy is kept aside first.
Result<void> writeMailFile(const QString& path, const QByteArray& data, bool readable);

// How long an append waits for another appender's lock on the log before it is refused.
inline constexpr std::chrono::milliseconds appendLockWait{2000};

// Appends `lines` (each ending in a line feed) to `path` with one write in append mode while
// the file is locked, so that lines of other threads and processes never mix with them and the
// file is never rewritten; a lock held past appendLockWait refuses the append. A last line cut short is kept as it is;
// the new lines start on a line of their own. Makes the folder and the file (mode 0600) when missing; `lines` may be
// empty for that alone. The failure text says what failed.
Result<void> appendMailLines(const QString& path, const QByteArray& lines);

} // namespace tavrin::mail::files
