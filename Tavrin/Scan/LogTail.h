#pragma once

// The last lines of the application log, for the scan progress page. Only the end of the file
// is read (the log grows to megabytes), and the bytes are decoded leniently: a stray invalid
// byte shows as U+FFFD instead of costing every line. Reads the disk: call it off the GUI thread.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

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

// What reads the tail: read(), or a stand-in of a test.
using Reader = std::function<QStringList(const QString& path)>;
// `reader` on `path`, run on the I/O pool: what the scan page awaits, since a view never reads
// a file. Throws `Cancelled` when the program ends meanwhile.
QCoro::Task<QStringList> load(QString path, Reader reader);

} // namespace tavrin::LogTail
