#pragma once

// The last lines of the application log, for the scan progress page. Only the end of the file
// is read (the log grows to megabytes), and the bytes are decoded leniently: a stray invalid
// byte shows as U+FFFD instead of costing every line. Reads the disk: call it off the GUI thread.

#include <QString>
#include <QStringList>

namespace tavrin::LogTail {

// Bytes read from the end of the file.
inline constexpr qint64 tailBytes = 64 * 1024;
// Pieces (lines, empty ones included) kept of that tail.
inline constexpr qsizetype pieces = 50;
// The one line shown when the log cannot be read.
QString unreadable();

// The non-empty lines among the last `pieces` line-feed-separated pieces of the file's last
// `tailBytes` bytes, in file order. A line cut by the start of the tail is left out. A missing
// or unreadable file gives the single line unreadable(); an empty file gives no lines.
QStringList read(const QString& path);

} // namespace tavrin::LogTail
