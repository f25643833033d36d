#pragma once

// Whole-file writes that a reader never sees half done, and the copy-aside of a file
// that cannot be read before anything replaces it.

#include "common/Result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace tavrin::files {

// Writes `data` to a temporary file beside `path` and renames it over `path`.
// Creates the parent folder when missing. `permissions`, when given, are set on the new file
// (for example owner read/write only for raw answers and caches).
Result<void> writeAtomically(const QString& path, const QByteArray& data,
                             std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Owner read and write only (0600).
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Copies `path` to "NAME.unreadable-yyyyMMdd-HHmmss" beside it (a numbered suffix when that
// name is taken) and returns the copy's path; a failure when there is nothing to copy or the
// copy cannot be made.
Result<QString> copyAside(const QString& path);

// Replaces the unreadable file at `path` with `data` once a copy of it is kept, and returns
// the copy's path. Throws GuardedWriteError, writing nothing, when no copy can be kept; a
// failed write is a failure of the result. Both are logged.
Result<QString> replaceUnreadable(const QString& path, const QByteArray& data,
                                  std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// The whole file, or absent when it is missing or cannot be read.
std::optional<QByteArray> readAll(const QString& path);

} // namespace tavrin::files
