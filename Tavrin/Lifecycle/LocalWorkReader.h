#pragma once

// A folder's local work read from git now (not from the last scan): changed files, unpushed
// commits, stashes and local secret or database files.

#include "Tavrin/Lifecycle/LocalWorkReading.h"

#include <QString>

namespace tavrin::LocalWorkReader {

// No work when git does not answer or a count stays unknown; a git that could not run also says
// why. The project's own record file at the root never counts as a change. Blocking.
LocalWorkReading read(const QString& folder);
// The changed entries of `git status --porcelain` output, the root record file left out.
qint64 changedEntries(const QString& porcelain);

} // namespace tavrin::LocalWorkReader
