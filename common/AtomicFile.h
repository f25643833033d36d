#pragma once

// The one writer of every record and store file: whole-file writes that a reader never sees half
// done and that never go through a link that another hand could have put there, and the
// copy-aside of a file that cannot be read before anything replaces it, under the bounded
// reader's rules. Each takes the reader's Links: with Links::toOwnFile (the user's own data and
// settings) a link to a regular file the user owns stands for that file, which is replaced in its
// own folder while the link stays; any other link is refused by name and never moved. Otherwise
// (Links::follow is no writer's choice and counts as Links::refuse) no link is written through.

#include "common/BoundedRead.h"
#include "common/FileDescriptor.h"
#include "common/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace tavrin::files {

// What a writer writes, for a link of the user's (Links::toOwnFile): the link is written through
// only to a file that is empty or already holds a record of this kind, so that a link leading to
// a key, a shell's start file or another store's list is never replaced by this record. A kind
// without `holds` is held by no file: its links are written through to empty files alone.
struct RecordKind {
    QString noun; // what the record is called in the refusal ("goals")
    std::function<bool(const QByteArray& bytes)> holds;
};

// Writes `data` to a temporary file beside `path` and renames it over `path`.
// Creates the parent folder when missing. `permissions`, when given, are set on the new file
// (for example owner read/write only for raw answers and caches); else a file that was there
// keeps its own. Only a regular file or nothing is replaced: a link (whatever it points to), a
// FIFO, a device or a folder at `path` is a failure and nothing is written. The rename replaces
// the name itself, so a link put there meanwhile is replaced, never what it points to. With
// Links::toOwnFile the file a link leads to is replaced only when it holds `kind` or nothing;
// else the write is refused ("… is not written: it is a link to …, which does not hold …").
Result<void> writeAtomically(const QString& path, const QByteArray& data,
                             std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                             Links links = Links::refuse, const RecordKind& kind = {});

// Why `kind` is not written through the user's link at `path` (Links::toOwnFile): "it is a link
// to …, which does not hold …"; empty when no such link stands there, or its file is empty or
// holds such a record. What is never written over is not copied aside either.
QString notOfKindBehindLink(const QString& path, const RecordKind& kind);

// Opens `path` for appending (a log, a crash record) without following a link at its name: a
// link, a FIFO, a device or a folder there is refused, so nothing is written through it and
// nothing blocks; a missing file is made with `mode` (less the umask). Refused or failed: -1,
// errno saying why. Only async-signal-safe calls, so that a crash handler may use it too.
int openForAppending(const char* path, mode_t mode) noexcept;
// The same for a path of the program's.
FileDescriptor openForAppending(const QString& path, mode_t mode = 0666);

// Owner read and write only (0600).
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What follows "NAME.unreadable-" in the name of a copy aside: the local date and time
// (yyyyMMdd-HHmmss), or the whole seconds since 1970, for files whose copies other programs
// and people know by that name (the goals and to-do files).
// `brokenJson` names the copy of "STEM.json" "STEM.broken-" and the whole seconds since 1970
// and ".json" instead, as the PARA book's copies are known.
enum class AsideStamp { localTime, unixSeconds, brokenJson };

// What becomes of a file that cannot be copied under the reader's rules: renamed aside, as
// before a replacement, or left where it is, for a copy kept while the file stays in use (the
// copy then fails).
enum class Uncopyable { renameAside, leaveInPlace };

// Copies `path` to "NAME.unreadable-" and the stamp beside it (a numbered suffix when that
// name is taken, so no earlier copy is ever replaced) and returns the copy's path; a failure
// when there is nothing to copy or neither a copy nor the rename below can be made.
// Only what the bounded reader reads is copied: a regular file, not a link, within the cap of
// records, opened without blocking. Anything else (a link, a FIFO, a device, a file past the cap
// or one that cannot be opened) is renamed to that name in its own folder instead, so that
// nothing is read through a link, nothing blocks and no huge file is copied. With
// Links::toOwnFile a link to the user's own file has that file copied, and no link is ever
// renamed: one that leads elsewhere fails, named ("… is not copied: it is a link to …").
// A link of the user's is followed only to a file that is empty or holds `kind` (a kind without
// `holds` to an empty one alone): what is no record of the program's, such as a key or another
// program's settings, is never copied into its folders ("… is not copied: it is a link to …,
// which does not hold …"). `at` is the time the stamp names.
Result<QString> copyAside(const QString& path, AsideStamp stamp = AsideStamp::localTime,
                          const QDateTime& at = QDateTime::currentDateTime(),
                          Uncopyable uncopyable = Uncopyable::renameAside, Links links = Links::refuse,
                          const RecordKind& kind = {});

// As copyAside, but when an earlier copy beside `path` already holds the same bytes, that copy
// is returned and no new one is made: a file that stays unreadable from start to start is
// kept aside once, not once per start.
Result<QString> copyAsideOnce(const QString& path, AsideStamp stamp = AsideStamp::localTime,
                              const QDateTime& at = QDateTime::currentDateTime(),
                              Uncopyable uncopyable = Uncopyable::renameAside, Links links = Links::refuse,
                              const RecordKind& kind = {});

// How a copy aside of `path` at `copy` was kept, for a message: "copied aside to COPY" while the
// file still stands at its name, "renamed to COPY" once it was moved there whole.
QString keptAsideText(const QString& path, const QString& copy);

// Replaces the unreadable file at `path` with `data` once a copy of it is kept, and returns
// the copy's path. Throws GuardedWriteError, writing nothing, when no copy can be kept; a
// failed write is a failure of the result. Both are logged.
Result<QString> replaceUnreadable(const QString& path, const QByteArray& data,
                                  std::optional<QFileDevice::Permissions> permissions = std::nullopt,
                                  AsideStamp stamp = AsideStamp::localTime,
                                  const QDateTime& at = QDateTime::currentDateTime(), Links links = Links::refuse,
                                  const RecordKind& kind = {});

} // namespace tavrin::files
