/*
 * Finds the regenerable folders of a project, measures them and deletes them on request. The
 * search narrows step by step: by name, by what git says, by repositories and release files
 * inside, and last by size. Removal does not rely on that result: it checks the folders again,
 * asks git again and looks for uses just before each folder goes. Doubt keeps a folder, as when
 * git gives no usable answer or a folder is too large to search. The functions share only constant
 * tables; the survey of uses is passed along so that one serves many folders.
 */
#include "Tavrin/DevSpace/BuildLeftovers.h"

#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/PathFence.h"
#include "Tavrin/DevSpace/ProcessFacts.h"
#include "Tavrin/DevSpace/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::BuildLeftovers {

namespace {

// Bounds both the search for leftovers and the search for repositories inside them. With 3,
// "a/b/build" below the root is found and "a/b/c/build" is not.
constexpr int searchDepth = 3;
// One entry more than this and holdsRelease() gives up and answers yes, which keeps the folder.
constexpr int releaseEntryLimit = 50'000;

bool hasGitEntry(const QString& folder)
{
    // exists() follows a link and is false for one whose target is gone; the second test still
    // counts such a link as a repository. A .git that is a plain file, as in a worktree, counts as
    // well.
    return QFileInfo::exists(folder + QStringLiteral("/.git"))
        || QFileInfo(folder + QStringLiteral("/.git")).isSymLink();
}

QStringList entriesOf(const QString& folder)
{
    // Hidden entries are needed here: .venv, .build and .git itself would otherwise go unseen.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

void collect(const QString& folder, int level, int depth, QStringList& found)
{
    if (level >= depth)
        return;
    for (const QString& name : entriesOf(folder)) {
        if (name == QLatin1String(".git"))
            continue;
        const QString path = folder + u'/' + name;
        const QFileInfo info(path);
        // Following links could lead out of the project or round in circles. A folder with a .git
        // of its own is skipped with everything below it.
        if (info.isSymLink() || !info.isDir() || hasGitEntry(path))
            continue;
        // A match is not entered, so a node_modules inside another one is covered by the outer
        // folder and not counted twice.
        if (leftoverNames().contains(name))
            found.append(path);
        else
            collect(path, level + 1, depth, found);
    }
}

bool repoBelow(const QString& folder, int level, int depth)
{
    if (level >= depth)
        return false;
    const QStringList entries = entriesOf(folder);
    if (entries.contains(QStringLiteral(".git")))
        return true;
    for (const QString& name : entries) {
        const QString path = folder + u'/' + name;
        // Unlike collect(), this also enters linked folders, as isDir() follows links; the depth
        // limit ends any circle. With a depth of 3, "a/b/.git" below the folder is found and
        // "a/b/c/.git" is not.
        if (QFileInfo(path).isDir() && repoBelow(path, level + 1, depth))
            return true;
    }
    return false;
}

// The paths of git's NUL-separated output (-z), which it leaves unquoted.
QStringList records(const QString& text)
{
    return text.split(u'\0', Qt::SkipEmptyParts);
}

std::optional<ProcessResult> git(const QString& root, const QStringList& arguments, std::stop_token stop,
                                 std::optional<QByteArray> input = std::nullopt)
{
    return ToolRun::git({{}, arguments, root, std::chrono::seconds(20), stop, std::move(input)});
}

// Why the leftover must stay although it was found safe: what became of it since.
std::optional<QString> changedSince(const QString& path, const QString& projectPath)
{
    const QFileInfo info(path);
    // The prefix alone would accept "/p/../other/build" for the project "/p", hence the second
    // test.
    if (!path.startsWith(projectPath + u'/') || path.contains(QStringLiteral("/../")))
        return QStringLiteral("it is not inside the project");
    // Must come before the test for existence, which follows links: a link with a missing target
    // would otherwise be reported as gone.
    if (info.isSymLink())
        return QStringLiteral("it is now a link to ") + info.symLinkTarget();
    if (!info.exists())
        return QStringLiteral("it is no longer there");
    if (!PathFence::inside(path, {projectPath, {}}))
        return QStringLiteral("it now leads outside the project, to ") + info.canonicalFilePath();
    if (!info.isDir())
        return QStringLiteral("it is no longer a folder");
    if (!leftoverNames().contains(info.fileName()))
        return QStringLiteral("it is not a build folder");
    if (inNestedRepo(path, projectPath))
        return QStringLiteral("it lies in a repository of its own");
    if (containsRepo(path, searchDepth))
        return QStringLiteral("it holds a repository");
    // This can walk tens of thousands of entries, so it comes after the cheaper tests.
    if (holdsRelease(path))
        return QStringLiteral("it may hold a release (an installer or an archive)");
    return std::nullopt;
}

// Why the leftover must stay now: an agent session open in the project, or a process working
// in the leftover itself or holding a file below it open or loaded. A process elsewhere in the
// project keeps no leftover it does not use.
std::optional<QString> inUse(const QString& leftover, const QString& projectPath, const QSet<QString>& openSessions,
                             const UseSurvey& survey, std::stop_token stop)
{
    // An open session holds the whole project, so it keeps each leftover in it, whereas the survey
    // answers for one folder.
    if (ProcessFacts::sessionInside(projectPath, openSessions))
        return QStringLiteral("a session is open in it");
    return survey.inUse(leftover, stop);
}

// One look over /proc for all of a project's leftovers.
UseSurvey surveyOf(const std::vector<DiskWatch::Leftover>& leftovers)
{
    QStringList folders;
    for (const DiskWatch::Leftover& leftover : leftovers)
        folders.append(leftover.path);
    return UseSurvey(std::move(folders));
}

} // namespace

QString stripped(QString text, QChar mark)
{
    // A text made only of marks ends up empty, and both loops stop there.
    while (text.startsWith(mark))
        text.remove(0, 1);
    while (text.endsWith(mark))
        text.chop(1);
    return text;
}

// Names are compared exactly, case included, so "Build" is no match. A name here only makes a
// folder a candidate; git, repositories and release files can still keep it. changedSince() uses
// the same set, so a new name takes effect in search and removal alike.
const QSet<QString>& leftoverNames()
{
    static const QSet<QString> names{
        QStringLiteral("node_modules"), QStringLiteral(".build"),        QStringLiteral("build"),
        QStringLiteral("DerivedData"),  QStringLiteral("Pods"),          QStringLiteral(".dart_tool"),
        QStringLiteral("target"),       QStringLiteral(".venv"),         QStringLiteral("venv"),
        QStringLiteral(".next"),        QStringLiteral(".nuxt"),         QStringLiteral(".svelte-kit"),
        QStringLiteral(".turbo"),       QStringLiteral(".parcel-cache"), QStringLiteral(".gradle"),
        QStringLiteral(".expo"),        QStringLiteral("dist"),          QStringLiteral("__pycache__"),
    };
    return names;
}

// Entries must be in lower case, because holdsRelease() lowers the suffix before it looks here.
const QSet<QString>& releaseExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("dmg"), QStringLiteral("pkg"),       QStringLiteral("ipa"), QStringLiteral("apk"),
        QStringLiteral("aab"), QStringLiteral("xcarchive"), QStringLiteral("msi"), QStringLiteral("appimage"),
    };
    return extensions;
}

QStringList candidateFolders(const QString& root, int depth)
{
    QStringList found;
    collect(root, 0, depth, found);
    // The entries are read unsorted, so this is what makes the order the same on each run.
    std::sort(found.begin(), found.end());
    return found;
}

bool containsRepo(const QString& folder, int depth)
{
    return repoBelow(folder, 0, depth);
}

bool inNestedRepo(const QString& folder, const QString& root)
{
    QString path = folder;
    // Climbs from the folder towards the root and stops before it, so the project's own .git does
    // not count. For the root "/p" and "/p/a/build" it looks in "/p/a/build" and then in "/p/a".
    while (path.size() > root.size()) {
        if (!path.startsWith(root + u'/'))
            return false;
        if (hasGitEntry(path))
            return true;
        path = QFileInfo(path).path();
    }
    return false;
}

bool holdsRelease(const QString& folder)
{
    static const QStringList releaseNames{QStringLiteral("dist"), QStringLiteral("build"), QStringLiteral("target")};
    // Any other name is answered without a walk, so a large node_modules costs nothing here.
    if (!releaseNames.contains(QFileInfo(folder).fileName()))
        return false;
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    int count = 0;
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (++count > releaseEntryLimit)
            return true;
        // Folders are walked as entries too, which is how an .xcarchive, a folder, is found.
        // "App.v2.DMG" has the suffix "dmg" and counts.
        if (releaseExtensions().contains(QFileInfo(path).suffix().toLower()))
            return true;
    }
    return false;
}

// Takes two answers from git, what is ignored and what is tracked, since a file added by force
// stays tracked inside an ignored folder. Either answer missing refuses all folders.
QHash<QString, QString> notIgnoredByGit(const QStringList& folders, const QString& root, std::stop_token stop)
{
    QHash<QString, QString> refused;
    if (folders.isEmpty())
        return refused;
    QStringList relative;
    // Cuts the root and the slash after it: with "/p", "/p/a/build" becomes "a/build". The root
    // must therefore come without a slash at its end, and each folder must lie below it.
    for (const QString& folder : folders)
        relative.append(folder.mid(root.size() + 1));
    const auto refuseAll = [&folders, &refused] {
        for (const QString& folder : folders)
            refused.insert(folder, QStringLiteral("git cannot tell whether it is ignored"));
        return refused;
    };
    // NUL-separated both ways: git then quotes no name it gives back.
    const std::optional<ProcessResult> ignored = git(
        root, {QStringLiteral("check-ignore"), QStringLiteral("-z"), QStringLiteral("--stdin")}, stop,
        relative.join(QChar(u'\0')).toUtf8() + '\0');
    // check-ignore exits with 1 when none of the paths is ignored, which is an answer and not a
    // failure.
    if (!ignored || ignored->timedOut || ignored->signal || (ignored->exitCode != 0 && ignored->exitCode != 1))
        return refuseAll();
    // The paths stand after "--" so that a name beginning with a dash is not read as an option.
    const std::optional<ProcessResult> tracked = git(
        root, QStringList{QStringLiteral("ls-files"), QStringLiteral("-z"), QStringLiteral("--")} + relative, stop);
    if (!tracked || !tracked->succeeded())
        return refuseAll();
    QSet<QString> ignoredSet;
    for (const QString& path : records(ignored->output))
        ignoredSet.insert(stripped(path, u'/'));
    const QStringList trackedFiles = records(tracked->output);
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString& rel = relative.at(i);
        const bool holdsTracked = std::any_of(trackedFiles.begin(), trackedFiles.end(), [&rel](const QString& file) {
            // The slash keeps "builder/x.c" from counting as a file in "build". Equality covers an
            // entry git tracks under the folder's own name, such as a submodule.
            return file == rel || file.startsWith(rel + u'/');
        });
        if (holdsTracked)
            refused.insert(folders.at(i), QStringLiteral("it holds a file git tracks"));
        else if (!ignoredSet.contains(rel))
            refused.insert(folders.at(i), QStringLiteral("it is no longer ignored by git"));
    }
    return refused;
}

QStringList ignoredByGit(const QStringList& folders, const QString& root, std::stop_token stop)
{
    const QHash<QString, QString> refused = notIgnoredByGit(folders, root, stop);
    QStringList kept;
    for (const QString& folder : folders)
        if (!refused.contains(folder))
            kept.append(folder);
    return kept;
}

std::vector<DiskWatch::Leftover> leftoversIn(const QString& path, std::stop_token stop)
{
    QStringList kept;
    // Git is asked about all candidates in one go, and only what it ignores is searched for
    // repositories and release files.
    for (const QString& folder : ignoredByGit(candidateFolders(path, searchDepth), path, stop))
        if (!containsRepo(folder, searchDepth) && !holdsRelease(folder))
            kept.append(folder);
    const QHash<QString, qint64> sizes = DiskUsage::sizes(kept, stop);
    std::vector<DiskWatch::Leftover> leftovers;
    for (const QString& folder : kept) {
        const auto size = sizes.constFind(folder);
        // A folder without a measured size is dropped, not listed as empty.
        if (size != sizes.constEnd() && *size >= smallestLeftover)
            leftovers.push_back({folder, *size});
    }
    // Stable, so leftovers of equal size stay in path order.
    std::stable_sort(leftovers.begin(), leftovers.end(),
                     [](const DiskWatch::Leftover& a, const DiskWatch::Leftover& b) { return a.bytes > b.bytes; });
    return leftovers;
}

DiskWatch::ProjectSpace measure(const QString& path, const QString& name, const QString& verdict, std::stop_token stop,
                                const QSet<QString>& openSessions)
{
    std::vector<DiskWatch::Leftover> leftovers = leftoversIn(path, stop);
    const UseSurvey survey = surveyOf(leftovers);
    std::optional<QString> held;
    // The first reason found stands for the whole project, and the search ends there. The
    // leftovers come largest first, so the largest one in use gives the reason.
    for (const DiskWatch::Leftover& leftover : leftovers)
        if ((held = inUse(leftover.path, path, openSessions, survey, stop)))
            break;
    return {path, name, verdict, DiskUsage::sizes({path}, stop).value(path, 0), std::move(leftovers), held};
}

std::vector<DiskWatch::ProjectSpace> rank(std::vector<DiskWatch::ProjectSpace> projects)
{
    // A project whose size could not be measured carries 0 from measure() and goes here too.
    std::erase_if(projects, [](const DiskWatch::ProjectSpace& project) { return project.totalBytes <= 0; });
    // With equal leftovers the larger project comes first: 5 GB of 9 GB stands before 5 GB of 6
    // GB. Full ties keep the order they came in.
    std::stable_sort(projects.begin(), projects.end(),
                     [](const DiskWatch::ProjectSpace& a, const DiskWatch::ProjectSpace& b) {
                         if (a.leftoverBytes() != b.leftoverBytes())
                             return a.leftoverBytes() > b.leftoverBytes();
                         return a.totalBytes > b.totalBytes;
                     });
    return projects;
}

QString Removed::summary() const
{
    return RemovalWalker::summaryOf(skipped);
}

// Works in stages: the state on disk for all, then git once for those that passed, then use and
// deletion folder by folder. Each leftover passed in ends up either deleted or listed in skipped
// with a reason.
Removed removeLeftovers(const std::vector<DiskWatch::Leftover>& leftovers, const QString& projectPath,
                        const QSet<QString>& openSessions, std::stop_token stop, const UseSurvey* survey)
{
    Removed removed;
    std::vector<DiskWatch::Leftover> safe;
    for (const DiskWatch::Leftover& leftover : leftovers) {
        if (const std::optional<QString> reason = changedSince(leftover.path, projectPath))
            removed.skipped.push_back({leftover.path, *reason});
        else
            safe.push_back(leftover);
    }
    QStringList paths;
    for (const DiskWatch::Leftover& leftover : safe)
        paths.append(leftover.path);
    const QHash<QString, QString> notIgnored = notIgnoredByGit(paths, projectPath, stop);
    const UseSurvey ownSurvey = surveyOf(safe);
    // A survey handed in by the caller takes the place of the one made for this project.
    const UseSurvey& uses = survey ? *survey : ownSurvey;
    for (const DiskWatch::Leftover& leftover : safe) {
        // Use is looked up only when git has no objection, and inside the loop, so that the answer
        // is as fresh as possible when the folder goes.
        std::optional<QString> reason = notIgnored.contains(leftover.path)
            ? std::optional(notIgnored.value(leftover.path))
            : inUse(leftover.path, projectPath, openSessions, uses, stop);
        if (reason) {
            removed.skipped.push_back({leftover.path, *reason});
            continue;
        }
        const RemovalWalker::Report report = RemovalWalker::removeBelow(projectPath, leftover.path, stop);
        if (report.removed) {
            removed.freed += report.freedOf(leftover.bytes);
            continue;
        }
        // A folder removed in part adds what it freed and is listed as skipped as well, so the two
        // do not exclude each other.
        removed.freed += report.bytes;
        const QString left = report.stopped ? QStringLiteral("stopped before the end") : report.summary();
        removed.skipped.push_back({leftover.path, left});
        qCCritical(lcDevSpace).noquote() << QStringLiteral("Storage watch: ") + leftover.path
                + QStringLiteral(" not removed: ") + left;
    }
    return removed;
}

} // namespace tavrin::BuildLeftovers
