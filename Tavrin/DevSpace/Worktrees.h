#pragma once

// The linked git worktrees that coding agents leave behind: which exist, what git and the
// running system say about each, and the verdict on whether it may go, with the line the user
// reads.

#include "Tavrin/DevSpace/DevSpace.h"
#include "Tavrin/DevSpace/GitStatusListing.h"
#include "Tavrin/DevSpace/ProcessFacts.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::Worktrees {

struct Pair final {
    QString path;
    QString main;
    bool operator==(const Pair&) const = default;
};

struct Facts final {
    QString mainName;
    std::optional<QString> branch;
    // Where the work should end up: the remote's default branch, else develop, main or master.
    std::optional<QString> target;
    // A question the verdict needs went unanswered.
    bool gitFailed = false;
    // "git could not run in … (why)" where a git of these facts could not run (the first one's);
    // the verdict says it in place of any figure.
    QString gitCouldNotRun;
    // git listed a name that cannot be read back (not UTF-8), so its file could not be kept.
    bool unreadableName = false;
    bool locked = false;
    bool session = false;
    std::optional<QString> process;
    // Entries of the short status, when they are not only the record file.
    int dirty = 0;
    // The record file ".wibbelt" is the only entry of the short status.
    bool reportOnly = false;
    bool merged = false;
    int ahead = 0;
    // Ignored files and folders, relative to the worktree, that no tool makes again.
    QStringList localFiles;
    std::optional<QDateTime> lastWork;
    bool operator==(const Facts&) const = default;
};

struct Verdict final {
    DevSpace::Tier tier = DevSpace::Tier::inGebrauch;
    std::optional<QString> blocked;
    QString detail;
    bool operator==(const Verdict&) const = default;
};

// Names of files and folders that tools make again, so losing them loses nothing.
const QSet<QString>& rebuildable();

// Every linked worktree of the watch folders' entries and of the repositories, sorted by path.
std::vector<Pair> list(const QStringList& repos, const QStringList& watchFolders);
// The git directory named in the folder's ".git" file.
std::optional<QString> gitDir(const QString& folder);
// The main repository of a linked worktree, from its git directory.
std::optional<QString> mainOf(const QString& folder);
Facts facts(const QString& path, const QString& main, bool openSession,
            const std::vector<ProcessFacts::OpenFolder>& processes, const QString& home, std::stop_token stop = {});
Verdict verdict(const Facts& facts, const QDateTime& now);

// Every non-blank line names exactly ".wibbelt".
bool onlyWibbelt(const QString& names);
// Every entry, and where it came from, is exactly ".wibbelt"; false for no entry.
bool onlyWibbelt(const std::vector<GitStatusListing::Entry>& entries);
// The ignored entries of a status with ignored files that are worth keeping, folders without
// their ending "/".
QStringList localIgnored(const std::vector<GitStatusListing::Entry>& entries);
// "docs/a, .env, keys/b +2"
QString localSummary(const QStringList& paths);

} // namespace tavrin::Worktrees
