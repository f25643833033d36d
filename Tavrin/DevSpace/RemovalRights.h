#pragma once

// Whether this user may take an item away at all: a move to the Trash or a removal changes the
// folder that holds it, and a folder's contents go with it. What the user cannot remove is shown
// as such, never offered. Reads the file system; blocking.

#include <QString>

#include <optional>

namespace tavrin::RemovalRights {

// Why the user may not remove `path` ("belongs to root, so only an administrator can remove
// it"), else nothing; nothing too for a path that is gone, which the removal itself reports.
std::optional<QString> refused(const QString& path);

} // namespace tavrin::RemovalRights
