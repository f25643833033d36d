#pragma once

// The configuration files git reads in a run made in a folder, told without running git where
// that can be told for certain, and a key of their bytes: while the key stays the same, the filter
// drivers git would see stay the same too (common/FilterDriverCache).
//
// Told for certain only where git finds the repository at the folder's own .git folder, or the one
// its .git file names (a submodule's own, or a linked worktree's whose commondir names the
// repository it was added from and whose gitdir names that .git file back), with no search
// upwards, and no file holds an include: any "include" in a file, in any case, makes the folder one whose drivers are
// listed on every run.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

namespace tavrin::GitConfigFiles {

// The system configuration file of the git at `git` under this environment (GIT_CONFIG_SYSTEM
// or the place the git was built with), asked of that git once per binary and value; absent when
// it cannot say.
std::optional<QString> systemConfigOf(const QString& git);

// How many times a system configuration file was asked of a git so far (told by the benchmarks).
qint64 systemProbes();

// A file by what changes whenever it is replaced or written: device, inode, size and both times.
QByteArray identityOf(const struct stat& info);

// The git folders of the repository in a folder: its own (HEAD, the index, config.worktree) and the
// common one (config, objects, refs), the same but in a linked worktree.
struct GitFolders {
    QString own;
    QString common;
};

// The folder's own .git folder, or the one its .git file names, when git would take it for the
// repository there, with HEAD, objects and refs as git checks them: one of its own (no commondir),
// or a linked worktree's whose common folder git resolves as `git worktree add` made it; absent
// otherwise.
std::optional<GitFolders> gitFoldersOf(const QString& folder);
std::optional<QString> ownGitFolder(const QString& folder);

// Every file git may read its configuration from in a run in `folder`, given the system file:
// the system one, the global ones (GIT_CONFIG_GLOBAL, the XDG one, ~/.gitconfig) and the
// repository's config (the common one) and config.worktree (its own). More than git reads is harmless; absent when the
// repository git would find there cannot be told without running git.
std::optional<QStringList> filesOf(const QString& folder, const QString& systemConfig);

// The key of the configuration of a run of `git` in `folder`: the variables that choose the files
// and every file's bytes, from one look at each. Absent when the files cannot be told or read, or
// one holds an include. Throws LaunchError first, its words GitRequest::couldNotRun's, when a file
// git would read in a run in `folder` is not a regular file of at most the cap on settings
// (files::cap::settings): a FIFO, a socket, a device, a folder, told through the links git
// follows, or one past the cap. git cannot run there in bounds, or would run with another
// configuration than its files say. The global and system files are looked at also where the
// repository's files cannot be told.
std::optional<QByteArray> keyOf(const QString& git, const QString& folder);

} // namespace tavrin::GitConfigFiles
