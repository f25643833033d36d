#pragma once

// Which of the user's processes use something below a folder, read from /proc: the working folder,
// the root (chroot), every file held open and every file mapped into memory (a loaded model, a
// shared library). What is about to be deleted for good is looked up here right before it goes.
// Kernel threads, which hold nothing, are passed over once met (KernelThreads). The user's checks,
// in every process of this program, take turns (CheckTurn) so that none meets another's look.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::FolderUsers {

struct User final {
    qint32 pid = 0;
    QString command;
    QString path;
    bool operator==(const User&) const = default;
};

// The working folders of the current user's processes, this process's own left out; nothing where
// the kernel shows no /proc.
std::optional<std::vector<User>> workingFolders(qint32 ownPid);
// The files a /proc/<pid>/maps listing names, in its order, each once; its escapes decoded.
std::vector<QByteArray> mappedFiles(const QByteArray& maps);
// Nothing when no other process of the user works in `folder` or below it, takes it for its root,
// holds a file below it open or has one mapped; else the reason it must stay ("sleep is running
// in it"). A /proc that cannot be read keeps it too, as does a check stopped before its end. The
// folders count as given and with their links resolved. A place the kernel names no path for (one
// past PATH_MAX) is told by what it is; one that cannot be told keeps the folder too ("could not
// tell which files … has open").
std::optional<QString> inUse(const QString& folder, std::stop_token stop = {});
// The same without the memory maps, which cost the most to read: only the working folders, the
// roots and the open files, path descriptors among them.
std::optional<QString> workingOrOpenIn(const QString& folder, std::stop_token stop = {});
// One look for many folders at once: for each, whether a process uses it as inUse() would find;
// nothing when /proc cannot be read or the look was stopped.
std::optional<std::vector<bool>> usedEach(const QStringList& folders, std::stop_token stop = {});

} // namespace tavrin::FolderUsers
