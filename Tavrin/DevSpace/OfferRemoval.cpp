/*
 * Carries out the removal of one offer: remove() switches on the kind and hands the offer to a
 * helper that deletes by path, deletes old files one by one, moves to the Trash or runs a tool.
 * The helpers here that act on a path ask PathFence::inside first and leave the path alone when it
 * refuses. Each route ends in an Outcome: a default one means that nothing went, and `left` tells
 * what stayed. No state is kept between calls.
 */
#include "Tavrin/DevSpace/OfferRemoval.h"

#include "Tavrin/DevSpace/AppOffers.h"
#include "Tavrin/DevSpace/BuildLeftovers.h"
#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/DockerOffers.h"
#include "Tavrin/DevSpace/ProcessFacts.h"
#include "Tavrin/DevSpace/SessionLogOffers.h"
#include "Tavrin/DevSpace/ToolOffers.h"
#include "Tavrin/DevSpace/ToolRun.h"
#include "Tavrin/DevSpace/TrashFolder.h"
#include "Tavrin/DevSpace/WorktreeRemoval.h"
#include "common/RemovalWalker.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace tavrin::OfferRemoval {

namespace {

using Kind = DiskOffer::Kind;

// 30 days of 86,400 seconds each.
constexpr qint64 oldFileSeconds = 2'592'000;

// A negative count is answered as 0; a caller that left something behind fills `left` afterwards.
Outcome freed(qint64 bytes)
{
    return {std::max<qint64>(bytes, 0), false};
}

// A tool's own removal command; whether it ended with status 0 (a failure is logged).
bool runTool(const QString& tool, const QStringList& arguments, int seconds, std::stop_token stop)
{
    const std::optional<ProcessResult> result = ToolRun::run(
        {tool, arguments, {}, std::chrono::seconds(seconds), stop});
    if (!result)
        return false;
    if (!result->succeeded()) {
        qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: ") + tool + u' ' + arguments.join(u' ')
                + QStringLiteral(": ") + result->errorOutput.trimmed();
        return false;
    }
    return true;
}

// Deletes `path` for good through the removal walker, anchored at `root`; what stayed is
// logged and named in the outcome. Files that links elsewhere keep free nothing; a removal
// that went answers at least `least` bytes.
Outcome deleteForGood(const QString& root, const QString& path, qint64 bytes, qint64 least, std::stop_token stop)
{
    const RemovalWalker::Report report = RemovalWalker::removeBelow(root, path, stop);
    // With `least` at 1, a removed path that freed nothing still answers 1 byte, because 0 bytes
    // is how an outcome says that nothing went.
    if (report.removed)
        return freed(std::max(report.freedOf(bytes), least));
    const QString left = report.stopped ? QStringLiteral("stopped before the end") : report.summary();
    qCCritical(lcDevSpace).noquote() << QStringLiteral("Disk map: ") + path + QStringLiteral(" not removed: ") + left;
    // A removal cut short counts the bytes the walker reports, not the offer's estimate for the
    // whole path.
    Outcome outcome = freed(report.bytes);
    outcome.left = left;
    return outcome;
}

// Without a root, or with a key outside it, the empty outcome is returned before the walker is
// reached.
Outcome deleteUnderRoot(const DiskOffer& offer, const std::optional<PathFence::Root>& root, bool atLeastOne,
                        std::stop_token stop)
{
    if (!root || !PathFence::inside(offer.key, *root))
        return {};
    return deleteForGood(root->folder, offer.key, offer.bytes, atLeastOne ? 1 : 0, stop);
}

// Each listed file still old enough at `now`, strictly inside the root; `logsOnly` keeps to session
// logs.
Outcome oldFiles(const DiskOffer& offer, const PathFence::Root& root, bool logsOnly, const QDateTime& now)
{
    // Both sides are compared in UTC. For a `now` of 31 March 12:00 UTC the cutoff is 1 March
    // 12:00 UTC, and a file changed exactly then stays.
    const QDateTime cutoff = now.toUTC().addSecs(-oldFileSeconds);
    qint64 total = 0;
    for (const QString& path : offer.files) {
        // The file is looked at again here, so one written to since the offer was made fails the
        // age test and is kept.
        const QFileInfo info(path);
        if (!PathFence::inside(path, root) || !info.isFile() || !info.lastModified().isValid()
            || info.lastModified().toUTC() >= cutoff)
            continue;
        if (logsOnly && (!path.endsWith(QStringLiteral(".jsonl")) || path.contains(QStringLiteral("/memory/"))))
            continue;
        const RemovalWalker::Report report = RemovalWalker::removeBelow(root.folder, path);
        total += report.bytes;
    }
    return freed(total);
}

// Moving to the Trash is fenced like a deletion: the Trash is no way out of the offer's root. A
// move the Trash refused says why.
Outcome toTrash(const DiskOffer& offer, const std::optional<PathFence::Root>& root)
{
    if (!root || !PathFence::inside(offer.key, *root))
        return {};
    const Result<QString> moved = TrashFolder::moveToTrash(offer.key);
    if (!moved)
        return {0, false, moved.error()};
    // A moved entry of unknown size answers 1 byte, so that 0 keeps meaning that nothing was
    // moved.
    return freed(std::max<qint64>(offer.bytes, 1));
}

Outcome leftovers(const DiskOffer& offer, const QSet<QString>& openSessions, std::stop_token stop,
                  const UseSurvey* survey)
{
    const BuildLeftovers::Removed removed = BuildLeftovers::removeLeftovers(offer.leftovers, offer.key, openSessions,
                                                                            stop, survey);
    Outcome outcome = freed(removed.freed);
    outcome.left = removed.summary();
    return outcome;
}

// An application is an entry directly inside one of the folders applications are found in.
std::optional<PathFence::Root> appRoot(const QString& app, const QString& home)
{
    const QString parent = QFileInfo(app).path();
    // The parent must equal a listed folder: with "/a" in the list, "/a/x" gets the root "/a",
    // while "/a/sub/x" gets none and toTrash refuses it.
    if (!AppOffers::appFolders(home).contains(parent))
        return std::nullopt;
    return PathFence::Root{parent, {}};
}

Outcome pnpmPrune(const DiskOffer& offer, const QString& home, std::stop_token stop)
{
    const std::optional<QString> pnpm = ToolOffers::pnpmBinary(home);
    if (!pnpm)
        return {};
    const qint64 before = DiskUsage::sizes({offer.key}, stop).value(offer.key, 0);
    if (!runTool(*pnpm, {QStringLiteral("store"), QStringLiteral("prune")}, 1200, stop))
        return {};
    const qint64 after = DiskUsage::sizes({offer.key}, stop).value(offer.key, before);
    // The gain is the store's size before less its size after: 500 and 300 give 200. If the second
    // measurement is missing, `before` stands in for it, the difference is 0 and the answer is 1,
    // since the prune itself succeeded.
    return freed(std::max<qint64>(before - after, 1));
}

// No report from the prune is a failure; a reported size of exactly 0 is a success with nothing to
// free; a size that can't be parsed falls back to the offer's own estimate.
Outcome dockerImages(const DiskOffer& offer, std::stop_token stop)
{
    const std::optional<QString> reported = DockerOffers::pruneImages(stop);
    if (!reported)
        return {};
    const std::optional<qint64> size = DockerOffers::parseDockerSize(*reported);
    if (size && *size == 0)
        return {0, true};
    return freed(size.value_or(offer.bytes));
}

Outcome dockerCleanup(std::stop_token stop)
{
    const DockerOffers::Cleanup cleanup = DockerOffers::runDockerCleanup(stop);
    if (!cleanup.succeeded)
        return {};
    if (cleanup.reclaimed == 0)
        return {0, true};
    return freed(cleanup.reclaimed);
}

Outcome byTool(const DiskOffer& offer, const QString& home, std::stop_token stop)
{
    switch (offer.kind) {
    case Kind::ollama: {
        const std::optional<QString> ollama = ToolRun::locate(QStringLiteral("ollama"));
        // The && stops before the dereference when the tool isn't found. The command's output
        // isn't read for a size, so the offer's estimate is the answer.
        return ollama && runTool(*ollama, {QStringLiteral("rm"), offer.key}, 300, stop) ? freed(offer.bytes)
                                                                                        : Outcome{};
    }
    case Kind::brewCleanup: {
        const std::optional<QString> brew = ToolOffers::brewBinary();
        return brew && runTool(*brew, {QStringLiteral("cleanup")}, 1200, stop) ? freed(offer.bytes) : Outcome{};
    }
    case Kind::pnpmStore:
        return pnpmPrune(offer, home, stop);
    case Kind::dockerImages:
        return dockerImages(offer, stop);
    case Kind::dockerCleanup:
        return dockerCleanup(stop);
    default:
        break;
    }
    return {};
}

} // namespace

// A name prefix also limits the depth: "hub/models--x" passes the fence, "hub/models--x/blobs"
// does not. The roots without a prefix accept entries at any depth below them.
std::optional<PathFence::Root> rootOf(Kind kind, const QString& home)
{
    switch (kind) {
    case Kind::hfModel:
        return PathFence::Root{home + QStringLiteral("/.cache/huggingface/hub"), QStringLiteral("models--")};
    case Kind::androidImage:
        return PathFence::Root{ToolOffers::androidSdk(home) + QStringLiteral("/system-images"), {}};
    case Kind::nodeVersion:
        return PathFence::Root{home + QStringLiteral("/.nvm/versions/node"), QStringLiteral("v")};
    case Kind::codexArchive:
        return PathFence::Root{home + QStringLiteral("/.codex/archived_sessions"), {}};
    default:
        break;
    }
    return std::nullopt;
}

Outcome remove(const DiskOffer& offer, const QString& home, const QDateTime& now, std::stop_token stop,
               const QSet<QString>& openSessions, const UseSurvey* survey)
{
    switch (offer.kind) {
    case Kind::worktree:
        return freed(WorktreeRemoval::removeWorktree(offer, home, stop));
    case Kind::hfModel:
    case Kind::androidImage:
    case Kind::nodeVersion:
        return deleteUnderRoot(offer, rootOf(offer.kind, home), false, stop);
    case Kind::codexArchive:
        // The dereference relies on rootOf() having a case for this kind; dropping that case would
        // make it undefined behaviour.
        return oldFiles(offer, *rootOf(offer.kind, home), false, now);
    case Kind::transcripts:
        // The key itself becomes the root below, so it can't fence itself: only these two exact
        // folders are accepted.
        if (offer.key != home + QStringLiteral("/.claude/projects")
            && offer.key != home + QStringLiteral("/.codex/sessions"))
            return {};
        return oldFiles(offer, PathFence::Root{offer.key, {}}, true, now);
    case Kind::tempFolder:
        return deleteUnderRoot(offer, PathFence::Root{SessionLogOffers::tempRoot(), {}}, true, stop);
    case Kind::buildFiles:
        return leftovers(offer, openSessions, stop, survey);
    case Kind::ignoredFolder:
        // An offer without a repository has no root, so toTrash moves nothing.
        return toTrash(offer, offer.repo ? std::optional(PathFence::Root{*offer.repo, {}}) : std::nullopt);
    case Kind::app:
        return toTrash(offer, appRoot(offer.key, home));
    case Kind::folder:
        return toTrash(offer, PathFence::Root{home, {}});
    case Kind::comesBack:
        // The root below is the key's own parent, which nearly any path satisfies, so this check
        // is what limits the kind to known folders.
        if (!ToolOffers::comesBackAllowed(offer.key, home))
            return {};
        // Only the very folder the finder lists, resolved inside the folder it was listed in.
        return deleteUnderRoot(offer, PathFence::Root{QFileInfo(offer.key).path(), {}}, true, stop);
    case Kind::emptyTrash:
        return freed(TrashFolder::forHome(home).empty(stop).value_or(TrashFolder::Emptied{}).freed);
    case Kind::ollama:
    case Kind::brewCleanup:
    case Kind::pnpmStore:
    case Kind::dockerImages:
    case Kind::dockerCleanup:
        return byTool(offer, home, stop);
    // Nothing is removed here for these kinds; they get the empty outcome.
    case Kind::runtime:
    case Kind::chromeClones:
        break;
    }
    return {};
}

} // namespace tavrin::OfferRemoval
