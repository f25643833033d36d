#pragma once

// The user's Trash as the freedesktop desktops keep it ($XDG_DATA_HOME/Trash: the items in
// "files", one ".trashinfo" each in "info"): moving into it, measuring and emptying it.

#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin::Trash {

// The Trash folder of the home partition ($XDG_DATA_HOME/Trash).
QString folder();
// Moves the item to the Trash; where it now is, or nothing (logged) when it could not go.
std::optional<QString> moveToTrash(const QString& path);
qint64 trashBytes(std::stop_token stop = {});
// Deletes every item in the Trash for good; the size before minus the size after, or nothing
// when the Trash cannot be listed.
std::optional<qint64> emptyTrash(std::stop_token stop = {});

} // namespace tavrin::Trash
