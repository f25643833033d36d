#pragma once

// Large applications not used for 90 days. On this platform an application the user can put in
// the Trash is an AppImage in ~/Applications or a folder of its own in /opt; its last use is the
// file's last access (an AppImage), else the newest change of its data under ~/.config and
// ~/.local/share. An application running now, or Tavrin itself, is kept back; a folder a system
// package installed is not offered: the package manager removes it.

#include "Tavrin/DevSpace/DiskOffer.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::AppOffers {

// Applications below this size are not looked at.
inline constexpr qint64 smallestApp = 200'000'000;

// Where the applications lie: /opt (under the system root) and the home folder's Applications.
QStringList appFolders(const QString& home);
// Of `paths`, those a package installed, a folder also when a package installed something in
// it. Every path when the package database cannot be read, and a path it cannot hold on one
// line; none when the system has no package database.
QSet<QString> packaged(const QStringList& paths, std::stop_token stop = {});
// The applications directly in the folders, in the folders' order.
QStringList candidates(const QStringList& folders);
// A command line that runs the application: the file itself, or a program inside its folder.
bool runsFrom(const QString& app, const QStringList& commandLines);
// The newest change of the application's data folders; none when it has none.
std::optional<QDateTime> dataChange(const QString& name, const QString& home);
// An autostart entry of the desktop starts something of the application.
bool autostartHint(const QString& name, const QString& home);

// `self` is the running program's own file, which is never offered.
std::vector<DiskOffer> apps(const QStringList& folders, const QString& home, const QString& self, const QDateTime& now,
                            std::stop_token stop = {});

} // namespace tavrin::AppOffers
