#pragma once

// The program's own folders under the user's data, state, cache and config folders
// (locations::supportDir, logDir, cacheDir, configDir). What it keeps there (clipboard
// captures, mail, the log, settings) is the user's alone: every folder in them is 0700 and every
// file 0600, also what an earlier version or a wider umask made. locations::ensureDir, the one
// writer, the append opener and the database open keep to it.

#include <QString>
#include <QStringList>

namespace tavrin::ownFolders {

QStringList all();
// The own folder `path` (absolute) is or lies below; empty when none.
QString containing(const QString& path);
bool contains(const QString& path);
// Takes the group's and others' access from `path` when it is a file or folder of this user's
// in an own folder; a link is never followed nor changed.
void keepOwnersOnly(const QString& path);
// The same for a file this process has open (in an own folder).
void keepOwnersOnly(int descriptor);
// The own folders that exist made the user's alone, as a program starts: what lies in them is
// then out of others' reach, also a file this run never opens.
void keepAllOwnersOnly();

} // namespace tavrin::ownFolders
