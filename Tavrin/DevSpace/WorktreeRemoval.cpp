/*
 * Removes a linked worktree in ordered steps: the status must be readable and show at most a
 * changed .wibbelt, which is committed; the ignored local files go through a staging folder to the
 * Trash; only then does git remove the worktree. When git refuses, the TrashedLocal record tells
 * which files to move back and from where. Nothing is shared between calls but the disk.
 */
#include "Tavrin/DevSpace/WorktreeRemoval.h"

#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/GitStatusListing.h"
#include "Tavrin/DevSpace/ToolRun.h"
#include "Tavrin/DevSpace/TrashFolder.h"
#include "Tavrin/DevSpace/Worktrees.h"
#include "common/Locations.h"
#include "common/RemovalWalker.h"
#include "common/TrashInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>

namespace tavrin::WorktreeRemoval {

namespace {

const QString recordCommitMessage = QStringLiteral("chore: save Tavrin report (.wibbelt) before the copy is removed");

void logGitFailure(const QStringList& arguments, const QString& why)
{
    qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: git ") + arguments.join(u' ') + QStringLiteral(": ")
            + why;
}

// A changing git command: whether it ended with status 0; a failure is logged.
bool change(const QStringList& arguments, const QString& folder, std::stop_token stop)
{
    const std::optional<ProcessResult> result = ToolRun::git({{}, arguments, folder, std::chrono::seconds(300), stop});
    if (!result)
        return false;
    if (!result->succeeded()) {
        logGitFailure(arguments, result->errorOutput.trimmed());
        return false;
    }
    return true;
}

// Logs nothing, unlike change(): for a question, a non-zero status can be an ordinary answer.
std::optional<ProcessResult> ask(const QStringList& arguments, const QString& folder, std::chrono::seconds timeout,
                                 std::stop_token stop)
{
    return ToolRun::git({{}, arguments, folder, timeout, stop});
}

// A commit would need a signature the application cannot give without the user's key prompt.
bool signingWanted(const QString& folder, std::stop_token stop)
{
    const std::optional<ProcessResult> sign = ask(
        {QStringLiteral("config"), QStringLiteral("--bool"), QStringLiteral("commit.gpgsign")}, folder,
        std::chrono::seconds(30), stop);
    // With --bool git prints yes, on and 1 as true, so one comparison is enough. An unset key ends
    // with status 1 and counts as no signing.
    return sign && sign->succeeded() && sign->output.trimmed() == QLatin1String("true");
}

// Saves the record file into the worktree's branch; false when it could not (nothing is lost:
// the worktree then stays).
bool saveRecord(const QString& folder, std::stop_token stop)
{
    // Needed for a .wibbelt git does not track yet: a commit limited to a path fails on an unknown
    // file.
    if (!change({QStringLiteral("add"), QStringLiteral("--"), QStringLiteral(".wibbelt")}, folder, stop))
        return false;
    // Fails on a detached HEAD, where the commit would belong to no branch and nothing would name
    // it once the worktree is gone.
    if (!change({QStringLiteral("symbolic-ref"), QStringLiteral("-q"), QStringLiteral("HEAD")}, folder, stop))
        return false;
    if (signingWanted(folder, stop)) {
        qCWarning(lcDevSpace).noquote() << QStringLiteral("Disk map: ") + folder
                + QStringLiteral(" kept: the repository signs its commits, so the changed .wibbelt was not "
                                 "committed; commit it yourself to remove the copy");
        return false;
    }
    // The path after -- limits the commit to the record file, even if something else is staged.
    return change({QStringLiteral("commit"), QStringLiteral("-m"), recordCommitMessage, QStringLiteral("--"),
                   QStringLiteral(".wibbelt")},
                  folder, stop);
}

bool moveInto(const QString& from, const QString& to)
{
    // A rename does not create missing parent folders. A failure here needs no check, since the
    // rename below then fails too.
    QDir().mkpath(QFileInfo(to).path());
    return QFile::rename(from, to) || QDir().rename(from, to);
}

// A status listing read NUL-separated, so that every name comes unquoted; nothing (logged) when
// git gives none or lists a name that cannot be read back.
std::optional<std::vector<GitStatusListing::Entry>> statusOf(const QString& folder, const QStringList& options,
                                                             std::stop_token stop)
{
    const std::optional<ProcessResult> listing = ask(
        QStringList{QStringLiteral("status"), QStringLiteral("--porcelain"), QStringLiteral("-z")} + options, folder,
        std::chrono::seconds(60), stop);
    // Kept apart from an empty list, which means that git found nothing to report.
    if (!listing || !listing->succeeded())
        return std::nullopt;
    std::optional<std::vector<GitStatusListing::Entry>> entries = GitStatusListing::read(listing->output);
    if (!entries)
        qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: ") + folder
                + QStringLiteral(" kept: git lists a file whose name cannot be read, so it could not be "
                                 "moved to the Trash");
    return entries;
}

// The local files of the worktree, or nothing when git cannot list its ignored files: git's
// own removal would then delete them unseen.
std::optional<QStringList> localFilesOf(const QString& folder, std::stop_token stop)
{
    const std::optional<std::vector<GitStatusListing::Entry>> listing = statusOf(
        folder, {QStringLiteral("--ignored"), QStringLiteral("--untracked-files=normal")}, stop);
    if (!listing)
        return std::nullopt;
    // Drops what can be rebuilt: of "node_modules/" and ".env" only ".env" comes back, and
    // node_modules goes with the worktree.
    return Worktrees::localIgnored(*listing);
}

} // namespace

QString stagingParent()
{
    return locations::supportDir() + QStringLiteral("/trash-staging");
}

void TrashedLocal::putBack() const
{
    // The paths are relative, so config/.env keeps its subfolder on both sides.
    for (const QString& path : moved)
        moveInto(folder + u'/' + path, worktree + u'/' + path);
    if (RemovalWalker::removeTree(folder).removed)
        QFile::remove(TrashInfo::infoFileOf(folder));
}

std::optional<TrashedLocal> trashLocalFiles(const QStringList& paths, const QString& worktree,
                                            const QString& stagingParentFolder, const TrashFunction& trash)
{
    // A fresh folder for each call keeps parallel removals apart and lets the cleanup at the end
    // delete the whole root.
    const QString root = stagingParentFolder + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString staging = root + QStringLiteral("/Local files of ") + QFileInfo(worktree).fileName();
    TrashedLocal record{worktree, staging, {}};
    bool failed = false;
    for (const QString& path : paths) {
        const QString source = worktree + u'/' + path;
        // exists() follows links and is false for a dangling one, hence the second test. A file
        // that vanished since the listing is skipped and is no failure.
        if (path.contains(QStringLiteral("../")) || (!QFileInfo::exists(source) && !QFileInfo(source).isSymLink()))
            continue;
        if (!moveInto(source, staging + u'/' + path)) {
            failed = true;
            break;
        }
        record.moved.append(path);
    }
    std::optional<TrashedLocal> result;
    // Nothing was moved, so the staging folder was never created and there is nothing to hand to
    // the Trash; this still counts as success.
    if (!failed && record.moved.isEmpty()) {
        result = record;
    } else if (!failed) {
        const std::optional<QString> trashed = trash(staging, worktree);
        // From here on the record names the place in the Trash, so a later putBack() takes the
        // files from there.
        if (trashed)
            result = TrashedLocal{worktree, *trashed, record.moved};
    }
    if (!result) {
        qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: local files of ") + worktree
                + QStringLiteral(" not moved to the Trash: a file could not be moved");
        // This record still names the staging folder and lists just the paths moved before the
        // failure.
        record.putBack();
    }
    RemovalWalker::removeTree(root);
    return result;
}

qint64 removeWorktree(const DiskOffer& offer, const QString&, std::stop_token stop)
{
    if (!offer.repo)
        return 0;
    const QString& folder = offer.key;
    // A status git did not give is no proof of a clean copy.
    const std::optional<std::vector<GitStatusListing::Entry>> status = statusOf(folder, {}, stop);
    if (!status)
        return 0;
    if (!status->empty()) {
        // A changed .wibbelt alone is committed and the removal goes on; with src/a.cpp changed as
        // well, the worktree stays.
        if (!Worktrees::onlyWibbelt(*status) || !saveRecord(folder, stop))
            return 0;
    }
    const std::optional<QStringList> localFiles = localFilesOf(folder, stop);
    if (!localFiles)
        return 0;
    QStringList localPaths;
    for (const QString& path : *localFiles)
        localPaths.append(folder + u'/' + path);
    // Measured before the move, while the files still lie at these paths.
    const QHash<QString, qint64> sizes = DiskUsage::sizes(localPaths, stop);
    qint64 localSize = 0;
    for (const QString& path : localPaths)
        localSize += sizes.value(path, 0);
    const auto trash = [](const QString& path, const QString& cameFrom) -> std::optional<QString> {
        Result<QString> moved = TrashFolder::moveToTrash(path, cameFrom);
        return moved ? std::optional(std::move(moved).value()) : std::nullopt;
    };
    const std::optional<TrashedLocal> trashed = trashLocalFiles(*localFiles, folder, stagingParent(), trash);
    if (!trashed)
        return 0;
    // Without --force: git's own check then still refuses a change made since ours, and a worktree
    // holding a submodule, whose changes our status does not look into.
    if (!change({QStringLiteral("worktree"), QStringLiteral("remove"), folder}, *offer.repo, stop)) {
        trashed->putBack();
        return 0;
    }
    // The worktree is already gone, so a failed prune is logged but does not change the result.
    change({QStringLiteral("worktree"), QStringLiteral("prune")}, *offer.repo, stop);
    // Files in the Trash still take up space and are not counted: 500 bytes with 20 of local files
    // give 480. The floor of 1 keeps a successful removal apart from 0, which means nothing was
    // removed.
    return std::max<qint64>(offer.bytes - localSize, 1);
}

} // namespace tavrin::WorktreeRemoval
