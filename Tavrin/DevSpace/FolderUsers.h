#pragma once

// Which of the user's processes use something below a folder, read from /proc in one walk: the
// working folder, every file held open and every file mapped into memory (a loaded model, a
// shared library). What is about to be deleted for good is looked up here right before it goes.

#include <QByteArray>
#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::FolderUsers {

enum class Use { workingFolder, openFile, mappedFile };

struct User final {
    qint32 pid = 0;
    QString command;
    Use use = Use::workingFolder;
    QString path;
    bool operator==(const User&) const = default;
};

enum class Depth { workingFoldersOnly, everything };

// The uses of the current user's processes, this process's own left out; nothing where the
// kernel shows no /proc. A stop ends the walk early with what was read.
std::optional<std::vector<User>> read(qint32 ownPid, Depth depth, std::stop_token stop = {});
// The files a /proc/<pid>/maps listing names, in its order, each once; its escapes decoded.
std::vector<QByteArray> mappedFiles(const QByteArray& maps);
// Why the folder is in use ("sleep is running in it"), from the first use at or below it; the
// folder is compared as given and with its links resolved.
std::optional<QString> reasonFor(const QString& folder, const std::vector<User>& users);
// Reads /proc and looks: nothing when nothing uses the folder, else the reason it must stay;
// a /proc that cannot be read keeps it too.
std::optional<QString> inUse(const QString& folder, std::stop_token stop = {});

} // namespace tavrin::FolderUsers
