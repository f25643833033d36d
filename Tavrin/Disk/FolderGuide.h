#pragma once

// What the disk map says next to a folder: a fixed explanation for the well-known folders,
// short facts for any other, and whether a folder may be offered for the move to the Trash.
// about() and trashable() only compare texts (rows call them while they draw); facts() and
// appInstalled() read the disk (the store calls them on the I/O pool).

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::FolderGuide {

std::optional<QString> about(const QString& path, const QString& home);
// The home folders that are never offered, nor anything inside them (but ~/work's contents).
QSet<QString> reserved(const QString& home);
// Lower-case names of folders in ~/.local/share and ~/.config that belong to the desktop.
const QSet<QString>& systemSupport();
bool trashable(const QString& path, const QStringList& projects, const QString& home);
// Whether an application of that name (or desktop id) is installed: its .desktop entry in the
// XDG application folders.
bool appInstalled(const QString& name, const QStringList& applicationFolders);
// The XDG application folders: $XDG_DATA_HOME/applications and each of $XDG_DATA_DIRS.
QStringList applicationFolders(const QString& home);
// Up to three facts joined by " · "; empty when there is none. A repository inside one of
// the watch folders is one of the user's projects, and is not called one outside them.
QString facts(const QString& path, const QString& home, const QDateTime& now, const QStringList& watchFolders = {});

} // namespace tavrin::FolderGuide
