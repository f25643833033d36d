#pragma once

// The one way to read a whole file that someone else may have written (a person's settings, a
// cloned repository's files, an autostart entry): only regular files are read, never more than
// the caller's cap, and a file that is a FIFO, a device or a folder is refused at once instead of
// blocking or filling memory. Links are followed and named in the refusal, unless the caller
// refuses them: a project's record and what a repository, a server or another user can name are
// never read through one; the user's own data and settings are read through a link only to a
// regular file the user owns.

#include "common/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::files {

// Caps for the kinds of files read whole. A caller picks the kind of what it reads.
namespace cap {
// Settings, entries and notes a person or a repository writes by hand.
constexpr qint64 settings = qint64(4) << 20;
// Files of a project a scan reads (manifests, lists, records of other tools).
constexpr qint64 projectFile = qint64(32) << 20;
// The program's own records and caches.
constexpr qint64 record = qint64(512) << 20;
// A text the kernel makes up as it is read (/proc, /sys): a table of every socket is the largest.
constexpr qint64 kernelText = qint64(16) << 20;
} // namespace cap

// Whether a link at the file's own name is followed.
enum class Links {
    follow, // to whatever it names
    refuse, // never: what a cloned repository, a server or another user can name
    // The user's own data and settings folders, where people keep files in a folder of their own
    // and link them into place: only to a regular file the user owns. Writers replace that file
    // in its own folder and keep the link; any other link is refused and named.
    toOwnFile,
};

struct BoundedRead {
    std::optional<QByteArray> bytes; // the whole file, when it was read
    QString refusal; // why it was not read; empty when it was read or is missing
    QString reason; // the refusal without the file's name ("it is a link to …, a FIFO")
    bool cut = false; // a tail read: the bytes begin inside the file

    bool missing() const { return !bytes && refusal.isEmpty(); }
};

// Reads `path` whole when it is a regular file of at most `maxBytes`. A link that `links` does not
// follow (a dangling one too) is refused, and its refusal names where it points.
BoundedRead readBounded(const QString& path, qint64 maxBytes, Links links = Links::follow);

// The first `headBytes` bytes of `path` when it is a regular file, however large it is.
BoundedRead readHead(const QString& path, qint64 headBytes);

// The last `tailBytes` bytes of `path` when it is a regular file, however large it is.
BoundedRead readTail(const QString& path, qint64 tailBytes);

// The whole file, or absent when it is missing or refused (a refusal is logged).
std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, Links links = Links::follow);

// Whether anything stands at `path`: a file of any kind, or a link (a dangling one too), which a
// reader that refuses links refuses rather than finds missing.
bool standsThere(const QString& path);

// What stands at `path` when it is something else than a regular file reached without a link
// (or, with Links::toOwnFile, through a link to a regular file the user owns), as a refusal words
// it ("it is a link to …", "it is a FIFO"); empty for a regular file and for nothing at all.
// Writers and the copy aside ask it before they touch the name.
QString notARegularFile(const QString& path, Links links = Links::refuse);

// Where the link at `path` leads, when it is a link the user's own file is reached through
// (Links::toOwnFile): the path of that regular file, or a failure worded "it is a link to …"
// saying what it leads to instead (nothing, a FIFO, a folder, a file of another user). Absent
// when no link stands at `path`.
std::optional<Result<QString>> ownLinkTarget(const QString& path);

} // namespace tavrin::files
