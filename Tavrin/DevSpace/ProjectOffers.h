#pragma once

// The offers inside the user's projects: the build leftovers of each large project, and the
// other large folders git ignores there, tiered by the project's last work and blocked while a
// session or a process works in it.

#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/ProcessFacts.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::ProjectOffers {

// A project's build files below this size are not offered.
inline constexpr qint64 smallestBuildFiles = 50'000'000;

struct ProjectInput final {
    QString path;
    QString name;
    std::optional<QDateTime> lastWork;
    // Not the user's own work: a fork, or a project of foreign origin.
    bool foreign = false;
    bool dormant = false;
    // The project's size from the disk map, when known.
    std::optional<qint64> size;
};

struct Step final {
    DevSpace::Tier tier = DevSpace::Tier::inGebrauch;
    std::optional<QString> blocked;
    QString when;
};

Step projectStep(const std::optional<QDateTime>& lastWork, const std::optional<QString>& open, const QDateTime& now);
// The ignored folders (not files) of a `git status --porcelain -z --ignored` listing; none
// when it cannot be read.
QStringList ignoredFolders(const QString& status);
// The folders git ignores as a whole in the repository at `root`, relative to it, in git's
// order (read NUL-separated, so names come unquoted): the folders that `git status --ignored` lists, from a listing of
// the untracked, ignored paths alone, which reads the index without refreshing it or comparing it with the last commit.
// Nothing when git fails or does not answer.
std::optional<QStringList> ignoredFoldersIn(const QString& root, std::stop_token stop = {});
// Environment or key files in the folder or one level below it.
bool holdsSecrets(const QString& folder);
// The newest modification time of the folder and of at most `limit` entries below it, each
// entry judged by itself: a link by its own time, not by what it points to. Nothing when the
// folder is not there.
std::optional<QDateTime> newestChange(const QString& folder, int limit);

std::vector<DiskOffer> projectFolders(const std::vector<ProjectInput>& projects, const QSet<QString>& skipBuild,
                                      const QSet<QString>& openSessions,
                                      const std::vector<ProcessFacts::OpenFolder>& processes, const QDateTime& now,
                                      std::stop_token stop = {});

} // namespace tavrin::ProjectOffers
