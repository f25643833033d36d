#pragma once

// Whole-file writes that a reader never sees half done, and the copy-aside of a file
// that cannot be read before anything replaces it.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace tavrin::files {

struct WriteResult {
    bool ok = false;
    QString error; // empty when ok
    explicit operator bool() const { return ok; }
};

// Writes `data` to a temporary file beside `path` and renames it over `path`.
// Creates the parent folder when missing. `permissions`, when given, are set on the new file
// (for example owner read/write only for raw answers and caches).
WriteResult writeAtomically(const QString& path, const QByteArray& data,
                            std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Owner read and write only (0600).
constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Copies `path` to "NAME.unreadable-yyyyMMdd-HHmmss" beside it (a numbered suffix when that
// name is taken) and returns the copy's path; absent when there was nothing to copy or the copy failed.
std::optional<QString> copyAside(const QString& path);

// The whole file, or absent when it is missing or cannot be read.
std::optional<QByteArray> readAll(const QString& path);

} // namespace tavrin::files
