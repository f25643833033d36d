#pragma once

// Where a peer may touch files below a folder it was given: the path is resolved by the kernel
// from the folder's own descriptor (openat2 with RESOLVE_BENEATH), so that a link or a ".." that
// leads out of the folder is refused wherever it lies on the way, never followed, and a path that
// names a place outside it is refused as written. Links that stay inside are followed.

#include "common/FileDescriptor.h"

#include <QByteArray>
#include <QString>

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

} // namespace tavrin::beneath
