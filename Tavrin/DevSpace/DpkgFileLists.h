#pragma once

// What the package database says about some paths, read from its own files: every installed
// package's file list (/var/lib/dpkg/info/<package>.list, one path a line, its bytes as on disk)
// and the diversions file. Reading them here answers what `dpkg -S` answers for whole paths,
// without the tool's start and its parse of the whole status file, which cost a scan more than
// everything else it does.

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::DpkgFileLists {

// Sets named[i] when a line of `list` is paths[i] or a path inside it.
void markNamed(QByteArrayView list, const std::vector<QByteArray>& paths, std::vector<bool>& named);

// Of `paths`, those a package installed or a diversion names, a folder also when a package
// installed something in it. None when the system has no package database; nothing when a
// list of it cannot be read or the scan was stopped.
std::optional<QSet<QString>> installed(const QStringList& paths, std::stop_token stop = {});

} // namespace tavrin::DpkgFileLists
