/*
 * Turns the known projects into disk offers in three passes. projectFolders first keeps the large
 * projects, then surveys them through ParallelLooks, and last measures the folders found and
 * builds the offers. A survey settles the project's step and collects paths; sizes come later and
 * decide which paths become offers. The leftovers of one project share a single offer, while an
 * ignored folder gets its own, less the leftovers counted inside it. The step made by projectStep
 * gives both kinds the same tier and block reason.
 */
#include "Tavrin/DevSpace/ProjectOffers.h"

#include "Tavrin/DevSpace/BuildLeftovers.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/GitStatusListing.h"
#include "Tavrin/DevSpace/ParallelLooks.h"
#include "Tavrin/DevSpace/ToolRun.h"
#include "Tavrin/DevSpace/Worktrees.h"
#include "common/Formatters.h"
#include "common/MountTable.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>

#include <sys/stat.h>

namespace tavrin::ProjectOffers {

namespace {

constexpr qint64 smallestProject = 300'000'000;
// Compared with what remains of an ignored folder once the build leftovers below it are
// subtracted, not with its full size.
constexpr qint64 smallestIgnoredFolder = 500'000'000;
constexpr std::size_t mostProjects = 150;
// Fifteen minutes in milliseconds. It is checked before each survey begins, so it neither cuts a
// running survey short nor limits the measuring that follows.
constexpr qint64 budgetMs = 900'000;

// The environment test is a prefix test, so ".env.local" counts as well as ".env"; the key files
// are told by their ending.
bool secretName(const QString& name)
{
    return name.startsWith(QStringLiteral(".env")) || name.endsWith(QStringLiteral(".pem"))
        || name.endsWith(QStringLiteral(".p8")) || name.endsWith(QStringLiteral(".p12"))
        || name.endsWith(QStringLiteral(".key"));
}

// When the entry itself last changed: a link's own time, never its target's.
std::optional<QDateTime> ownChange(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // The cast comes before the multiplication so that it runs in 64 bits. For example, 5 s and
    // 250,000,000 ns become 5000 + 250 = 5250 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000,
                                          QTimeZone::utc());
}

// A plain file or a folder that cannot be read gives an empty list, which lets holdsSecrets pass
// every name without asking what it is. The order is left open because the callers search for
// names.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

// The path must lie below the root, and the root must not end in a slash: "/a/b/c" under "/a/b"
// gives "c", as the extra 1 skips the separator.
QString relative(const QString& path, const QString& root)
{
    return path.mid(root.size() + 1);
}

// The reason for a block takes the place of the last-work text; the two are not shown together.
QString stateText(const Step& step)
{
    return step.blocked.value_or(step.when);
}

DiskOffer projectOffer(const ProjectInput& project, const Step& step)
{
    DiskOffer offer;
    offer.tier = step.tier;
    offer.blocked = step.blocked;
    offer.area = QStringLiteral("projekte");
    offer.foreign = project.foreign;
    return offer;
}

// Expects the leftovers largest first, as measuredLeftovers returns them, because only the first
// three are named. The text is built before the vector is moved into the offer.
DiskOffer buildFilesOffer(const ProjectInput& project, const Step& step, std::vector<DiskWatch::Leftover> leftovers,
                          qint64 total)
{
    QStringList shown;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, leftovers.size()); ++i)
        shown.append(relative(leftovers[i].path, project.path));
    QString detail = (project.foreign ? QStringLiteral("not your repo \u00B7 ") : QString())
        + QStringLiteral("build files: ") + shown.join(QStringLiteral(", "));
    // With five leftovers, three are named and " +2" follows.
    if (leftovers.size() > 3)
        detail += QStringLiteral(" +") + QString::number(leftovers.size() - 3);
    detail += QStringLiteral(" \u00B7 ") + stateText(step)
        + QStringLiteral(" \u00B7 the next build creates them again");
    DiskOffer offer = projectOffer(project, step);
    offer.kind = DiskOffer::Kind::buildFiles;
    offer.key = project.path;
    offer.title = project.name;
    offer.detail = detail;
    offer.bytes = total;
    offer.leftovers = std::move(leftovers);
    return offer;
}

// A single part with a name that is remade rules out the whole path, so "pkg/.worktrees/x" is
// refused. ".claude" is refused only when it is the whole relative path, that is, at the project's
// root. The name tests stand first, so the file system is asked only about paths that pass them.
bool offerableIgnored(const QString& rel, const QString& path)
{
    const QStringList parts = rel.split(u'/', Qt::SkipEmptyParts);
    const bool remade = std::any_of(parts.begin(), parts.end(), [](const QString& part) {
        return Worktrees::rebuildable().contains(part) || BuildLeftovers::leftoverNames().contains(part)
            || part == QLatin1String(".worktrees");
    });
    return !remade && rel != QLatin1String(".claude") && !ProcessFacts::isSymlink(path)
        && !BuildLeftovers::containsRepo(path, 3);
}

// The folders among git's entries: those ending in "/", without it, and without the quotes git
// puts around an unusual name.
QStringList folderEntries(const QStringList& entries)
{
    QStringList folders;
    for (const QString& entry : entries)
        if (entry.endsWith(u'/'))
            folders.append(entry.chopped(1));
    return folders;
}

// What the look at one project found before anything is measured.
struct Survey {
    Step step;
    // Both lists hold full paths beginning with the project's path; projectFolders uses the same
    // strings to look up the measured sizes.
    QStringList leftovers;
    QStringList ignored;
};

// The folder, or one of its ancestors below the root, is listed as ignored as a whole: git
// lists a folder so only when nothing in it is tracked.
bool ignoredAsAWhole(const QString& rel, const QSet<QString>& ignored)
{
    // For "a/b/out" the set is asked for "a/b/out", then "a/b", then "a", and the loop ends on the
    // empty string. The entries match only because folderEntries has taken off git's closing
    // slash.
    QString part = rel;
    while (!part.isEmpty()) {
        if (ignored.contains(part))
            return true;
        const qsizetype slash = part.lastIndexOf(u'/');
        part = slash < 0 ? QString() : part.left(slash);
    }
    return false;
}

// Decides on the build files offer alone: a dormant or skipped project is still surveyed for
// ignored folders.
bool buildFilesWanted(const ProjectInput& project, const QSet<QString>& skipBuild)
{
    return !project.dormant && !skipBuild.contains(project.path);
}

// Whether the project's tree could hold a folder large enough for an offer: each offer's folder
// lies below the project, so it counts at most what the whole tree counts. A mount inside the
// project is not counted in its tree, so a project holding one is always asked about.
bool mayHoldOffer(const QString& root, qint64 smallestOffer, const MountTable& mounts, std::stop_token stop)
{
    // Mount points are compared by their text, so links in the root have to be resolved first. A
    // root that cannot be resolved answers true, which leaves the decision to the git run.
    const QString real = QFileInfo(root).canonicalFilePath();
    if (real.isEmpty())
        return true;
    const QStringList& points = mounts.points();
    // The added slash keeps a mount at "/home/u/app2" from counting as inside "/home/u/app". A
    // mount exactly at the root does not match either.
    if (std::any_of(points.begin(), points.end(),
                    [&real](const QString& point) { return point.startsWith(real + u'/'); }))
        return true;
    return DiskUsage::atLeast(real, smallestOffer, std::move(stop));
}

// The step is settled first, so every early return still carries a valid one, with empty lists
// that lead to no offer.
Survey survey(const ProjectInput& project, bool buildFilesWanted, const QSet<QString>& openSessions,
              const std::vector<ProcessFacts::OpenFolder>& processes, const MountTable& mounts, const QDateTime& now,
              std::stop_token stop)
{
    std::optional<QString> open;
    // An open session is named before a running process; when both apply, only the session is
    // given as the reason.
    if (ProcessFacts::sessionInside(project.path, openSessions))
        open = QStringLiteral("a session is open in it");
    else if (const std::optional<QString> command = ProcessFacts::processInside(project.path, processes))
        open = *command + QStringLiteral(" is running in it");
    Survey found{projectStep(project.lastWork, open, now), {}, {}};
    // A git run costs more than walking a small project: a project too small for any offer is
    // left at that.
    const qint64 smallestOffer = buildFilesWanted ? std::min(smallestBuildFiles, smallestIgnoredFolder)
                                                  : smallestIgnoredFolder;
    if (!mayHoldOffer(project.path, smallestOffer, mounts, stop))
        return found;
    // Without git's answer nothing shows which folders are untracked, so the project gets no
    // offers at all, not even for folders with a typical build name.
    const std::optional<QStringList> ignored = ignoredFoldersIn(project.path, stop);
    if (!ignored)
        return found;
    const QStringList& ignoredDirs = *ignored;
    const QSet<QString> ignoredSet(ignoredDirs.begin(), ignoredDirs.end());
    // The candidates come from a search of the tree, not from git, so each must also be covered by
    // git's ignored list. This keeps a folder with tracked content out, as well as one that holds
    // a repository or a release.
    for (const QString& folder : BuildLeftovers::candidateFolders(project.path, 3))
        if (ignoredAsAWhole(relative(folder, project.path), ignoredSet) && !BuildLeftovers::containsRepo(folder, 3)
            && !BuildLeftovers::holdsRelease(folder))
            found.leftovers.append(folder);
    for (const QString& rel : ignoredDirs) {
        const QString path = project.path + u'/' + rel;
        if (offerableIgnored(rel, path))
            found.ignored.append(path);
    }
    return found;
}

// A folder missing from the size table counts as 0 bytes and drops out. The stable sort keeps
// folders of equal size in the order they were found.
std::vector<DiskWatch::Leftover> measuredLeftovers(const QStringList& folders, const QHash<QString, qint64>& sizes)
{
    std::vector<DiskWatch::Leftover> leftovers;
    for (const QString& folder : folders)
        if (sizes.value(folder, 0) >= BuildLeftovers::smallestLeftover)
            leftovers.push_back({folder, sizes.value(folder)});
    std::stable_sort(leftovers.begin(), leftovers.end(),
                     [](const DiskWatch::Leftover& a, const DiskWatch::Leftover& b) { return a.bytes > b.bytes; });
    return leftovers;
}

std::optional<DiskOffer> ignoredFolderOffer(const ProjectInput& project, const Step& step, const QString& path,
                                            qint64 measured, const std::vector<DiskWatch::Leftover>& leftovers)
{
    // Leftovers below this folder belong to the build files, so their bytes must not be counted
    // twice. A folder of 900 MB holding a 450 MB leftover keeps 450 MB, which is under the 500 MB
    // limit, and gives no offer.
    qint64 own = measured;
    for (const DiskWatch::Leftover& leftover : leftovers)
        if (leftover.path.startsWith(path + u'/'))
            own -= leftover.bytes;
    if (own < smallestIgnoredFolder)
        return std::nullopt;
    const QFileInfo info(path);
    // The folder name alone is not enough: an app.json has to lie beside the folder before the
    // text says that it can be created again.
    const bool expo = (info.fileName() == QLatin1String("ios") || info.fileName() == QLatin1String("android"))
        && QFileInfo::exists(info.path() + QStringLiteral("/app.json"));
    QString detail = (project.foreign ? QStringLiteral("not your repo \u00B7 ") : QString())
        + QStringLiteral("git ignores it, ")
        + (expo ? QStringLiteral("\u201Cexpo prebuild\u201D creates it again")
                : QStringLiteral("no build recreates it for sure"))
        + QStringLiteral(" \u00B7 ") + stateText(step);
    // Reads many directories, so it runs only after the folder has passed the size test.
    if (holdsSecrets(path))
        detail += QStringLiteral(" \u00B7 holds .env or key files");
    detail += QStringLiteral(" \u00B7 goes to the Trash");
    DiskOffer offer = projectOffer(project, step);
    offer.kind = DiskOffer::Kind::ignoredFolder;
    offer.key = path;
    offer.title = project.name + QStringLiteral(": ") + relative(path, project.path);
    offer.detail = detail;
    offer.bytes = own;
    offer.repo = project.path;
    return offer;
}

} // namespace

// Being open overrides age, and it is the only case that fills the block reason. Recent work
// lowers the tier to in use without blocking anything.
Step projectStep(const std::optional<QDateTime>& lastWork, const std::optional<QString>& open, const QDateTime& now)
{
    const QString when = lastWork ? QStringLiteral("last work ") + formatters::relativeNamed(*lastWork, now)
                                  : QStringLiteral("no work recorded");
    if (open)
        return {DevSpace::Tier::inGebrauch, open, when};
    // The limit is 14 days in seconds, and reaching it exactly is enough: work 13 days ago
    // (1,123,200 s) still counts as in use. A project without recorded work is treated like an old
    // one.
    if (!lastWork || lastWork->secsTo(now) >= 1'209'600)
        return {DevSpace::Tier::wahrscheinlich, std::nullopt, when};
    return {DevSpace::Tier::inGebrauch, std::nullopt, when};
}

QStringList ignoredFolders(const QString& status)
{
    QStringList entries;
    // value_or returns the vector by value, so the loop's range keeps it alive after the optional
    // is gone; an unreadable listing becomes an empty one.
    for (const GitStatusListing::Entry& entry :
         GitStatusListing::read(status).value_or(std::vector<GitStatusListing::Entry>{}))
        if (entry.ignored())
            entries.append(entry.path);
    return folderEntries(entries);
}

std::optional<QStringList> ignoredFoldersIn(const QString& root, std::stop_token stop)
{
    // Empty folders are left out, as git status leaves them out; a wholly ignored folder is
    // listed once, without what it holds.
    const auto listing = ToolRun::git(
        {{},
         {QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--others"), QStringLiteral("--ignored"),
          QStringLiteral("--exclude-standard"), QStringLiteral("--directory"), QStringLiteral("--no-empty-directory")},
         root,
         std::chrono::seconds(60),
         stop});
    if (!listing || !listing->succeeded())
        return std::nullopt;
    // Each name ends with a NUL, so the split leaves an empty piece at the end, which is skipped.
    return folderEntries(listing->output.split(u'\0', Qt::SkipEmptyParts));
}

bool holdsSecrets(const QString& folder)
{
    const QStringList names = namesIn(folder);
    if (std::any_of(names.begin(), names.end(), secretName))
        return true;
    // The limit of 200 concerns only the entries looked into; the names at the top have all been
    // checked by then. As the listing is unsorted, which 200 are taken is not fixed.
    for (const QString& name : names.mid(0, 200)) {
        const QStringList inner = namesIn(folder + u'/' + name);
        if (std::any_of(inner.begin(), inner.end(), secretName))
            return true;
    }
    return false;
}

std::optional<QDateTime> newestChange(const QString& folder, int limit)
{
    std::optional<QDateTime> newest = ownChange(folder);
    if (!newest)
        return std::nullopt;
    // The walk lists links as entries and does not enter them: a link counts by its own time.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    // Entry number limit + 1 ends the walk, so in a larger tree the answer is the newest time
    // among those seen and a later change may exist. A limit of 0 leaves the folder's own time.
    int count = 0;
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (++count > limit)
            break;
        const std::optional<QDateTime> changed = ownChange(path);
        // An entry that disappears during the walk has no time and is passed over.
        if (changed && *changed > *newest)
            newest = changed;
    }
    return newest;
}

std::vector<DiskOffer> projectFolders(const std::vector<ProjectInput>& projects, const QSet<QString>& skipBuild,
                                      const QSet<QString>& openSessions,
                                      const std::vector<ProcessFacts::OpenFolder>& processes, const QDateTime& now,
                                      std::stop_token stop)
{
    std::vector<ProjectInput> large;
    // A project of unknown size is left out, which is also what allows the sort below to read the
    // size without a check.
    std::copy_if(projects.begin(), projects.end(), std::back_inserter(large),
                 [](const ProjectInput& project) { return project.size && *project.size >= smallestProject; });
    // Sorting comes before the cut so that the smallest projects are the ones dropped beyond the
    // first 150.
    std::stable_sort(large.begin(), large.end(),
                     [](const ProjectInput& a, const ProjectInput& b) { return *a.size > *b.size; });
    if (large.size() > mostProjects)
        large.resize(mostProjects);
    const MountTable mounts = MountTable::current();
    QElapsedTimer budget;
    budget.start();
    // The projects are looked at a few at a time: each look is one git run and a short walk.
    const std::vector<std::optional<Survey>> surveys = ParallelLooks::map(
        large, [&](const ProjectInput& project) -> std::optional<Survey> {
            // After a stop or when the time is used up, the remaining projects get no survey and
            // so no offers; surveys already made are still used.
            if (stop.stop_requested() || budget.elapsed() > budgetMs)
                return std::nullopt;
            return survey(project, buildFilesWanted(project, skipBuild), openSessions, processes, mounts, now, stop);
        });
    QStringList leftoverFolders;
    QStringList ignoredFolderPaths;
    for (const std::optional<Survey>& found : surveys) {
        if (found) {
            leftoverFolders += found->leftovers;
            ignoredFolderPaths += found->ignored;
        }
    }
    // The folders of all projects are measured together once every survey is done. A leftover may
    // lie inside an ignored folder, so a path in one table can be part of a path in the other.
    const QHash<QString, qint64> leftoverSizes = DiskUsage::sizes(leftoverFolders, stop);
    const QHash<QString, qint64> ignoredSizes = DiskUsage::sizes(ignoredFolderPaths, stop);
    std::vector<DiskOffer> offers;
    for (std::size_t i = 0; i < large.size(); ++i) {
        if (!surveys[i])
            continue;
        const ProjectInput& project = large[i];
        const Survey& found = *surveys[i];
        std::vector<DiskWatch::Leftover> leftovers = measuredLeftovers(found.leftovers, leftoverSizes);
        qint64 total = 0;
        for (const DiskWatch::Leftover& leftover : leftovers)
            total += leftover.bytes;
        // Surveys collect leftovers even when no build files are wanted, because the ignored
        // folders below need them for the subtraction; hence the second check here. The vector is
        // passed as a copy for the same reason.
        if (buildFilesWanted(project, skipBuild) && total >= smallestBuildFiles)
            offers.push_back(buildFilesOffer(project, found.step, leftovers, total));
        for (const QString& path : found.ignored)
            if (std::optional<DiskOffer> offer = ignoredFolderOffer(project, found.step, path,
                                                                    ignoredSizes.value(path, 0), leftovers))
                offers.push_back(std::move(*offer));
    }
    return offers;
}

} // namespace tavrin::ProjectOffers
