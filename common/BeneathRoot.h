#pragma once

// Where a peer may touch files below a folder it was given: the path is resolved by the kernel
// from the folder's own descriptor (openat2 with RESOLVE_BENEATH), so that a link or a ".." that
// leads out of the folder is refused wherever it lies on the way, never followed, and a path that
// names a place outside it is refused as written. Links that stay inside are followed.

#include "common/FileDescriptor.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace tavrin::beneath {

// `path` (absolute) opened from `root` without leaving it, with `flags` (O_PATH: a descriptor
// that names the file without opening it for reading). Not open when it lies outside root, is
// missing or cannot be opened; errno says why (EXDEV: outside).
FileDescriptor open(const QString& root, const QString& path, int flags);
// Whether `path` lies below (or is) `root` as the kernel resolves it: the path itself where it
// exists, else its deepest folder that does, with nothing in the missing part that could lead out
// (a "..", or a link standing at the first missing name).
bool holds(const QString& root, const QString& path);
// The folder that is to hold `path`, opened below `root` as a path descriptor; its missing
// folders are made there. Not open when the path leads out of root, names root itself or ends in
// "." or "..", or a folder cannot be made.
FileDescriptor folderFor(const QString& root, const QString& path);
// A path that reaches the entry `name` in the open folder `folder` through its descriptor, for
// the readers and writers that take paths.
QString pathIn(const FileDescriptor& folder, const QString& name = {});

// openat2(2) of `path` from `folder` with `flags` (O_CLOEXEC added) and `resolve`: the descriptor,
// or -1 with errno. A lookup held below its folder fails with EAGAIN whenever a rename or mount
// anywhere on the machine raced one of its ".." steps, the kernel then unable to vouch for it;
// such a lookup is made again, so that a busy machine does not turn a path inside into a refusal.
int openAt2(int folder, const char* path, quint64 flags, quint64 resolve);

} // namespace tavrin::beneath
