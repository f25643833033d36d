#pragma once

// The build leftovers of a project: regenerable folders (dependencies, compiler output, virtual
// environments, tool caches) that git ignores, that hold no tracked file, no repository of
// their own and no release artefact. Found, measured, ranked and removed for good; every rule
// is applied again at removal time, on the folders as they are then.

#include "Tavrin/DevSpace/DiskWatch.h"
#include "Tavrin/DevSpace/UseSurvey.h"
#include "common/RemovalWalker.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <stop_token>
#include <vector>

namespace tavrin::BuildLeftovers {

// A leftover holds at least this many bytes.
inline constexpr qint64 smallestLeftover = 1'000'000;

const QSet<QString>& leftoverNames();
// The text without the mark at either end, however often it stands there ("/a/" → "a").
QString stripped(QString text, QChar mark);
const QSet<QString>& releaseExtensions();

// Leftover-named folders at most depth - 1 levels below the root (links, nested repositories
// and leftover folders are not entered), sorted.
QStringList candidateFolders(const QString& root, int depth);
// A ".git" entry in the folder or up to depth - 1 levels below it.
bool containsRepo(const QString& folder, int depth);
// The folder, or an ancestor strictly below the root, is a repository.
bool inNestedRepo(const QString& folder, const QString& root);
// A "dist", "build" or "target" folder holding an installer or archive, or too large to search.
bool holdsRelease(const QString& folder);
// The folders (inside root) that git does not ignore or that hold a tracked file, each with why;
// all of them when git cannot tell.
QHash<QString, QString> notIgnoredByGit(const QStringList& folders, const QString& root, std::stop_token stop = {});
// Those of the folders that git ignores and that hold no tracked file; none when git cannot tell.
QStringList ignoredByGit(const QStringList& folders, const QString& root, std::stop_token stop = {});

// The project's leftovers of at least 1,000,000 bytes, largest first.
std::vector<DiskWatch::Leftover> leftoversIn(const QString& path, std::stop_token stop = {});
// The project's size and leftovers, and what keeps one of them now (a session open in the
// project, a process working in the leftover or holding a file below it open or loaded), as the
// removal would find it.
DiskWatch::ProjectSpace measure(const QString& path, const QString& name, const QString& verdict,
                                std::stop_token stop = {}, const QSet<QString>& openSessions = {});
// Projects with a size, by leftover bytes and then total bytes, largest first.
std::vector<DiskWatch::ProjectSpace> rank(std::vector<DiskWatch::ProjectSpace> projects);
struct Removed final {
    // The recorded bytes of the leftovers that went, and what a partly removed one freed.
    qint64 freed = 0;
    // Every leftover, or what inside one, that stayed, and why: what became of it since it was
    // found, git, a use, or the walk.
    std::vector<RemovalWalker::Skipped> skipped;
    // The first of them and its reason, and how many more; empty when none stayed.
    QString summary() const;
};

// Deletes the leftovers that are still safe and unused. Right before each goes, no agent
// session may be open in the project, and no process may work in the leftover or hold a file
// below it open or loaded. `survey`: the look over /proc of the removal's batch, if it has one.
Removed removeLeftovers(const std::vector<DiskWatch::Leftover>& leftovers, const QString& projectPath,
                        const QSet<QString>& openSessions, std::stop_token stop = {},
                        const UseSurvey* survey = nullptr);

} // namespace tavrin::BuildLeftovers
