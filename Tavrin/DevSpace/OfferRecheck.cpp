/*
 * Looks at an offer again and answers with the reason it must stay, or with nullopt when nothing
 * was found against removing it. recheck() reads the working folders of the processes for the
 * kinds that need them, then hands the offer to the check for its kind. A check returns its first
 * objection, so the order of its tests decides which reason is given. A process table that cannot
 * be read is an objection in itself.
 */
#include "Tavrin/DevSpace/OfferRecheck.h"

#include "Tavrin/DevSpace/AppOffers.h"
#include "Tavrin/DevSpace/BuildLeftovers.h"
#include "Tavrin/DevSpace/DockerOffers.h"
#include "Tavrin/DevSpace/FolderUsers.h"
#include "Tavrin/DevSpace/ModelOffers.h"
#include "Tavrin/DevSpace/ProcessFacts.h"
#include "Tavrin/DevSpace/ProjectOffers.h"
#include "Tavrin/DevSpace/RemovalRights.h"
#include "Tavrin/DevSpace/SessionLogOffers.h"
#include "Tavrin/DevSpace/ToolOffers.h"
#include "Tavrin/DevSpace/Worktrees.h"

#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace tavrin::OfferRecheck {

namespace {

using Kind = DiskOffer::Kind;
using Processes = std::vector<ProcessFacts::OpenFolder>;

const QString gone = QStringLiteral("no longer there");

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// The kernel names working folders with links resolved: the folder counts as given and resolved.
std::optional<QString> runningIn(const QString& folder, const Processes& processes)
{
    std::optional<QString> name = ProcessFacts::processInside(folder, processes);
    // canonicalFilePath() is empty for a path that does not exist, and the second look is then
    // skipped. For a folder given as /w/link that leads to /data/p, a process working in
    // /data/p/src is found only by this second look.
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    if (!name && !resolved.isEmpty() && resolved != folder)
        name = ProcessFacts::processInside(resolved, processes);
    return name ? std::optional<QString>(*name + QStringLiteral(" is running in it")) : std::nullopt;
}

std::optional<QString> worktree(const DiskOffer& offer, const Context& context, const Processes& processes,
                                std::stop_token stop)
{
    const std::optional<QString> main = Worktrees::mainOf(offer.key);
    if (!main)
        return QStringLiteral("no longer a worktree");
    const bool session = ProcessFacts::sessionInside(offer.key, context.openSessions);
    // The facts are gathered afresh; the offer contributes just its key and the tier compared
    // below.
    const Worktrees::Facts facts = Worktrees::facts(offer.key, *main, session, processes, context.home, stop);
    const Worktrees::Verdict verdict = Worktrees::verdict(facts, context.now);
    if (verdict.blocked)
        return verdict.blocked;
    // Only a verdict that sorts after the offered tier stops the removal. One that is equal or
    // sorts before it passes.
    if (offer.tier < verdict.tier)
        return QStringLiteral("worked on again");
    return std::nullopt;
}

std::optional<QString> projectFolder(const DiskOffer& offer, const Context& context, const Processes& processes,
                                     std::stop_token stop)
{
    // For build files the key is the project folder itself, while an ignored folder names its
    // repository in offer.repo. Sessions and processes are looked for in this whole root, not just
    // in the folder to be removed. An ignored folder without a repository has an empty root and is
    // answered as gone.
    const QString root = offer.kind == Kind::buildFiles ? offer.key : offer.repo.value_or(QString());
    if (!exists(offer.key) || root.isEmpty())
        return gone;
    if (ProcessFacts::sessionInside(root, context.openSessions))
        return QStringLiteral("a session is open in it");
    if (const std::optional<QString> running = runningIn(root, processes))
        return running;
    // Build files end here: the tests below are about a folder inside a repository, and for this
    // kind key and root are the same path.
    if (offer.kind == Kind::buildFiles)
        return std::nullopt;
    if (ProcessFacts::isSymlink(offer.key) || BuildLeftovers::containsRepo(offer.key, 3))
        return QStringLiteral("holds a repo or is a link");
    // One path is asked about, so an empty answer means that this folder is not among the ignored
    // ones.
    if (BuildLeftovers::ignoredByGit({offer.key}, root, stop).isEmpty())
        return QStringLiteral("git no longer ignores it");
    return std::nullopt;
}

// An application started from inside the folder; a process table that cannot be read keeps it.
std::optional<QString> app(const DiskOffer& offer, std::stop_token stop)
{
    if (!exists(offer.key))
        return gone;
    const std::optional<QStringList> commands = ProcessFacts::commandLines(stop);
    if (!commands)
        return QStringLiteral("could not check what is running in it");
    if (AppOffers::runsFrom(offer.key, *commands))
        return QStringLiteral("running right now");
    if (!AppOffers::packaged({offer.key}, stop).isEmpty())
        return QStringLiteral("a system package installed it");
    // The last test: its reason, or the lack of one, is the answer for the application.
    return RemovalRights::refused(offer.key);
}

std::optional<QString> folder(const DiskOffer& offer, const Context& context, const Processes& processes)
{
    if (!exists(offer.key))
        return gone;
    // The callback may be unset, and then every folder is refused instead of allowed.
    if (!context.trashable || !context.trashable(offer.key, context.projects))
        return QStringLiteral("Tavrin does not touch this folder");
    if (std::optional<QString> refused = RemovalRights::refused(offer.key))
        return refused;
    return runningIn(offer.key, processes);
}

std::optional<QString> ollama(const DiskOffer& offer, const Context& context)
{
    // The models are listed anew and compared by key alone, so a changed size or age does not
    // count as gone.
    const std::vector<DiskOffer> models = ModelOffers::ollamaModels(context.now, context.home);
    const bool there = std::any_of(models.begin(), models.end(),
                                   [&offer](const DiskOffer& model) { return model.key == offer.key; });
    return there ? std::nullopt : std::optional<QString>(gone);
}

// Whether a process uses the folder now, through the batch's look when there is one.
std::optional<QString> usedNow(const QString& folder, const Context& context, std::stop_token stop)
{
    return context.survey ? context.survey->inUse(folder, stop) : FolderUsers::inUse(folder, stop);
}

std::optional<QString> tempFolder(const DiskOffer& offer, const Context& context, std::stop_token stop)
{
    const uint uid = ::getuid();
    // The key must be among the temp folders listed now. A path outside that list is answered as
    // gone even if it exists.
    if (!SessionLogOffers::tempFolderPaths(SessionLogOffers::tempRoot(), uid).contains(offer.key))
        return gone;
    if (SessionLogOffers::scratchOfOpenSession(offer.key, context.openSessions, uid, SessionLogOffers::tempRoot()))
        return QStringLiteral("its session is open");
    const std::optional<QDateTime> changed = ProjectOffers::newestChange(offer.key, 20'000);
    // The limit is three days of 86,400 seconds: a change two days ago is 172,800 seconds back and
    // keeps the folder. When no newest change is known, the tests after this one decide.
    if (changed && changed->secsTo(context.now) < 259'200)
        return QStringLiteral("changed in the meantime");
    if (const std::optional<QString> used = usedNow(offer.key, context, stop))
        return used;
    // Three outcomes: no value means the look failed, and that keeps the folder just as an open
    // file does. The optional has to be tested before its value is read.
    const std::optional<bool> open = ProcessFacts::openFilesInside(offer.key, stop);
    if (!open)
        return QStringLiteral("could not check who has it open");
    if (*open)
        return QStringLiteral("something has it open");
    return std::nullopt;
}

// What is deleted for good: still there, and no process works in it, holds a file in it open or
// has one loaded.
std::optional<QString> unused(const QString& folder, const Context& context, std::stop_token stop)
{
    if (!exists(folder))
        return gone;
    return usedNow(folder, context, stop);
}

// Names the kinds whose checks take the list of processes. A kind newly routed to one of those
// checks must be added here too; otherwise it is checked against an empty list and looks as if
// nothing were running in it.
bool needsProcesses(Kind kind)
{
    return kind == Kind::worktree || kind == Kind::buildFiles || kind == Kind::ignoredFolder || kind == Kind::folder;
}

} // namespace

std::optional<QString> recheck(const DiskOffer& offer, const Context& context, std::stop_token stop)
{
    Processes processes;
    if (needsProcesses(offer.kind)) {
        // A failed read has to stay distinct from an empty list, which would let the folder pass
        // as unused.
        std::optional<Processes> read = ProcessFacts::processCwds(stop);
        if (!read)
            return QStringLiteral("could not check what is running in it");
        processes = std::move(*read);
    }
    switch (offer.kind) {
    case Kind::worktree:
        return worktree(offer, context, processes, stop);
    case Kind::ollama:
        return ollama(offer, context);
    case Kind::androidImage:
        // An image that no longer exists skips this test and gets its answer from unused().
        if (exists(offer.key) && ToolOffers::imageInUse(offer.key, context.home))
            return QStringLiteral("an Android device uses it now");
        return unused(offer.key, context, stop);
    case Kind::hfModel:
    case Kind::nodeVersion:
        return unused(offer.key, context, stop);
    case Kind::dockerImages:
        // The offers are searched for anew. An empty result does not tell a silent Docker from one
        // with nothing unused, so the reason names both.
        if (DockerOffers::dockerImages(stop).empty())
            return QStringLiteral("Docker does not answer, or nothing is unused anymore");
        return std::nullopt;
    case Kind::dockerCleanup:
        if (DockerOffers::dockerCleanup(stop).empty())
            return QStringLiteral("Docker does not answer, or nothing is left to clean");
        return std::nullopt;
    case Kind::buildFiles:
    case Kind::ignoredFolder:
        return projectFolder(offer, context, processes, stop);
    case Kind::app:
        return app(offer, stop);
    case Kind::comesBack:
        // A key that is not allowed is answered as gone, even when the folder is still there.
        if (!ToolOffers::comesBackAllowed(offer.key, context.home))
            return gone;
        return unused(offer.key, context, stop);
    case Kind::folder:
        return folder(offer, context, processes);
    // These kinds pass unconditionally; nothing is looked up for them here.
    case Kind::codexArchive:
    case Kind::brewCleanup:
    case Kind::transcripts:
    case Kind::pnpmStore:
    case Kind::emptyTrash:
        return std::nullopt;
    case Kind::tempFolder:
        return tempFolder(offer, context, stop);
    // They leave the switch for the refusal below. There is no default label, so a compiler can
    // point out a kind without a case, and until it gets one it is refused too.
    case Kind::runtime:
    case Kind::chromeClones:
        break;
    }
    // Kinds this system does not find cannot be checked, so they stay.
    return QStringLiteral("not checked on this system");
}

} // namespace tavrin::OfferRecheck
