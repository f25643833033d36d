#pragma once

// Reads the granted rows of a privacy permission database (an SQLite file with the table
// `access`), strictly read-only. Blocking; any thread.

#include "Tavrin/Hygiene/FreigabenGrant.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::PrivacyDatabase {

// The grants of the file; none when it cannot be opened or queried. A file that gives
// nothing is tried once more as immutable (its journal may be out of reach).
std::optional<std::vector<Freigaben::Grant>> read(const QString& path, bool system);

// The file's SQLite address: its path percent-encoded, so that "?", "#" and "%" in a folder's
// name stay part of the name.
QByteArray uri(const QString& path, const QByteArray& query);

} // namespace tavrin::PrivacyDatabase
