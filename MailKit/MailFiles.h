#pragma once

// Whole-file writes of the mail library's files: atomic, owner read and write only, and a file
// that exists but cannot be read is copied aside before anything replaces it.

#include "common/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin::mail::files {

// The file's bytes; absent when it is missing or cannot be read.
std::optional<QByteArray> readMailFile(const QString& path);

// Writes `data` to `path` atomically with mode 0600. `readable` says whether the current file
// could be read; when it exists and could not, a copy is kept aside first.
Result<void> writeMailFile(const QString& path, const QByteArray& data, bool readable);

} // namespace tavrin::mail::files
