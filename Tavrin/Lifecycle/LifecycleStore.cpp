/*
 * Carries out the lifecycle actions on local projects and GitHub repositories, and keeps the
 * GitHub inventory that other features read. An action looks its project up in the store's state,
 * does blocking work (record writes, gh, folder moves) on the IO pool, then reports on the status
 * line and reloads or refreshes what changed. Jobs take copies of what they need, so they do not
 * touch the slice from the pool. Code that uses members after an await first checks a QPointer,
 * because the slice may have gone meanwhile. The destructor requests a stop that gh runs and
 * inventory questions listen to.
 */
#include "Tavrin/Lifecycle/LifecycleStore.h"

#include "Tavrin/ArchiveRun/ArchiveRule.h"
#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "Tavrin/Lifecycle/GhCommand.h"
#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/Lifecycle/GitHubLogin.h"
#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/Lifecycle/ProjectLifecycle.h"
#include "Tavrin/Lifecycle/SteeringFeed.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/LifecycleFacts.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WatchFolders.h"
#include "common/Cancelled.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/WibbeltLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace tavrin {
namespace {

using namespace std::chrono_literals;

// Time limits for one gh run: archiving or deleting a repository gets a minute, a clone five
// because it transfers the content.
constexpr auto changeTimeout = 60s;
constexpr auto cloneTimeout = 300s;
const QString notFound = QStringLiteral("gh CLI not found");
const QString separator = QStringLiteral(" · ");

// Writes to the log alone, for lines that the status line does not need or already shows in
// another wording.
void log(QtMsgType type, const QString& text)
{
    WibbeltLogger::write(lcLifecycle(), type, text);
}

// The ids in the order of the traces, as in "a, b"; no traces give an empty string.
QString traceIds(const std::vector<CloudTrace>& traces)
{
    QStringList ids;
    for (const CloudTrace& trace : traces)
        ids << trace.id();
    return ids.join(QStringLiteral(", "));
}

// The task of an action that has nothing to do.
QCoro::Task<> nothing()
{
    // The co_return makes this a coroutine, so callers that are not coroutines themselves can
    // still return a finished task.
    co_return;
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// What a deletion of a remote-only repository met: the delete-right check's refusal, or the
// delete command's result. (Named, not anonymous: coroutine frames hold it.)
struct RemoteDeletion {
    // Set when the delete right is refused; the delete command was then not run.
    std::optional<QString> blocker;
    // Empty together with an empty blocker when gh could not start or was stopped, which counts as
    // a failure.
    std::optional<ProcessResult> result;
};

// One project of an archive run: the GitHub question, then the move. (Named: coroutine
// frames hold it.)
struct ArchiveStep {
    // Why the repository stays as it is on GitHub. The folder is moved all the same, so a step can
    // be held and still have an ok outcome.
    std::optional<QString> heldBy;
    LifecycleOutcome outcome;
};

namespace {

// gh for the slice's actions; a run its stop source ended reads as one that could not start.
std::optional<ProcessResult> runGh(const QString& gh, const QStringList& arguments, std::chrono::seconds timeout,
                                   const std::stop_token& stop, const QString& folder = {})
{
    // GhCommand::run throws Cancelled once the stop is requested. Turning that into an empty
    // result keeps the exception inside the job, so callers have one failure case to handle.
    try {
        return GhCommand::run(gh, arguments, timeout, folder, stop);
    } catch (const Cancelled&) {
        return std::nullopt;
    }
}

// The address an archive or a deletion may act on at GitHub: only a repository GitHub confirms
// now as the user's own and no fork, whatever the last inventory said (it may be old, or not
// loaded at all). Blocking.
struct ConfirmedRemote {
    // The address that may be acted on; empty when there was none, when GitHub says the repository
    // is not the user's own, or when it gave no answer.
    std::optional<QString> url;
    // GitHub could not tell; the repository is left alone.
    bool unconfirmed = false;
};

ConfirmedRemote confirmRemote(const std::optional<QString>& url, const QString& me, const QStringList& orgs)
{
    const auto slug = url ? RepoOwnership::repoSlug(*url) : std::nullopt;
    // Without a GitHub slug there is no repository to ask about, so the address goes back
    // unchanged. Two promises follow that callers rely on: when `unconfirmed` is set, or when a
    // given address comes back empty, the slug could be parsed, and repoSlug may be dereferenced.
    if (!slug)
        return {url, false};
    switch (OwnForkCheck::confirmOwnRepository(*slug, me, orgs)) {
    case OwnForkCheck::Confirmation::Own:
        return {url, false};
    case OwnForkCheck::Confirmation::NotOwn:
        return {std::nullopt, false};
    case OwnForkCheck::Confirmation::Unknown:
        break;
    }
    // Only the Unknown answer gets here. It is kept apart from NotOwn because the callers treat
    // them differently: a deletion goes ahead without the repository on NotOwn but stops entirely
    // on Unknown.
    return {std::nullopt, true};
}

// Deletes the folder and, where GitHub confirms it as the user's own and no fork (or the
// user ticked it), the repository. What GitHub cannot confirm deletes nothing at all, so that
// the user can try again with both still there. Blocking.
LifecycleOutcome deleteConfirmed(const QString& path, const std::optional<QString>& githubUrl, bool confirm,
                                 const QString& me, const QStringList& orgs);

const QString unconfirmedReason = QStringLiteral("GitHub didn’t confirm it is yours and no fork");

// Confirms the repository, asks GitHub what waits (a question that fails holds the repository
// too), then moves the folder and archives what may be archived; a name already taken in the
// archive folder is told apart by `today`. Nothing when stopped before the move. Blocking.
std::optional<ArchiveStep> archiveStep(const QString& path, const QString& name,
                                       const std::optional<QString>& recordUrl, const QString& me,
                                       const QStringList& orgs, const QDate& today, const std::stop_token& stop)
{
    ArchiveStep step;
    std::optional<QString> url;
    try {
        const ConfirmedRemote remote = confirmRemote(recordUrl, me, orgs);
        url = remote.url;
        if (remote.unconfirmed)
            step.heldBy = unconfirmedReason;
        // An unconfirmed repository left `url` empty, so this block is skipped and the reason set
        // above stays. For a confirmed one holdReason decides: a reason clears `url`, and the
        // archive below then moves the folder without touching GitHub.
        if (const auto slug = url ? RepoOwnership::repoSlug(*url) : std::nullopt) {
            step.heldBy = RepoOpenWork::holdReason(GitHubInventory::openWork(*slug, me, stop));
            if (step.heldBy)
                url.reset();
        }
        // Last point at which a stop has an effect. From here on the step runs to its end, so a
        // folder move is not abandoned between the move and the GitHub step.
        throwIfCancelled(stop);
    } catch (const Cancelled&) {
        return std::nullopt;
    }
    step.outcome = ProjectLifecycle::archive(path, name, url, today);
    return step;
}

LifecycleOutcome deleteConfirmed(const QString& path, const std::optional<QString>& githubUrl, bool confirm,
                                 const QString& me, const QStringList& orgs)
{
    // `confirm` is false for an own fork, which confirmRemote would turn down as a fork; the
    // address is then used as given.
    if (!confirm)
        return ProjectLifecycle::deleteProject(path, githubUrl);
    const ConfirmedRemote remote = confirmRemote(githubUrl, me, orgs);
    if (!remote.unconfirmed) {
        // `remote.url` is empty here when the project has no remote or GitHub says it is not the
        // user's own. Only the second case has a `githubUrl`, and only that one adds the "stays"
        // text to the message.
        LifecycleOutcome outcome = ProjectLifecycle::deleteProject(path, remote.url);
        if (outcome.ok && githubUrl && !remote.url)
            outcome.message += separator + QStringLiteral("GitHub repo ") + *RepoOwnership::repoSlug(*githubUrl)
                + QStringLiteral(" stays: GitHub says it is a fork or not yours");
        return outcome;
    }
    // gh's own word (missing, signed out, no delete right) says more than an unanswered question.
    if (const auto blocker = ProjectLifecycle::githubDeleteBlocker())
        return {false, QStringLiteral("Nothing deleted: ") + *blocker, std::nullopt};
    // `remoteDone` stays absent since no GitHub step was tried, and ok is false, so the caller
    // counts nothing as deleted. The slug can be dereferenced because an unconfirmed result
    // implies that it was parsed.
    return {false,
            QStringLiteral("Nothing deleted: GitHub repo ") + *RepoOwnership::repoSlug(*githubUrl)
                + QStringLiteral(" — ") + unconfirmedReason,
            std::nullopt};
}

} // namespace

// Registers the slice in the places where others look for it: the daily check, the inventory slot
// of the lifecycle facts, the LifecycleReading provider and the door. Apart from the daily step,
// each place is filled only when it is still empty, so whatever was put there earlier stays in
// use.
LifecycleStore::LifecycleStore(WibbeltStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    // The pass does not wait for the load.
    store.dailyCheck().setStep(QStringLiteral("refreshGitHubInventory"), [this] { return dailyInventoryRefresh(); });
    // Steering weighs forks, pushes and open work from the inventory.
    LifecycleFacts& facts = ProjectReadModel::forOwners(store).lifecycle();
    if (!facts.inventory())
        facts.fillInventory(this);
    if (!ProjectReadModel::find<LifecycleReading>(store))
        ProjectReadModel::forOwners(store).provide<LifecycleReading>(this);
    LifecycleDoor& door = store.attachOnce<LifecycleDoor>();
    if (!LifecycleDoor::requests(store))
        door.open(this);
}

// Undoes the registrations, each only if it still points at this object; clearing without that
// comparison would take away a provider that someone else had set.
LifecycleStore::~LifecycleStore()
{
    // Requested first, so that jobs still on the pool can end early. They hold their own stop
    // token, and the coroutines waiting for them find their QPointer empty.
    m_stop.request_stop();
    LifecycleFacts& facts = ProjectReadModel::forOwners(m_store).lifecycle();
    if (facts.inventory() == this)
        facts.fillInventory(nullptr);
    LifecycleDoor::closeOn(m_store, this);
    if (ProjectReadModel::find<LifecycleReading>(m_store) == this)
        ProjectReadModel::forOwners(m_store).provide<LifecycleReading>(nullptr);
}

// Today by the store's clock and calendar rather than the system's, so the day used for archive
// names agrees with the rest of the store.
QDate LifecycleStore::storeDay() const
{
    return m_store.clock().calendar().dayOf(m_store.now());
}

std::vector<InventoryRepo> LifecycleStore::githubInventory() const
{
    return steeringFeed::inventory(m_state.githubInventory);
}

// The same conversion as githubInventory(), but limited to repositories that no local project
// accounts for.
std::vector<InventoryRepo> LifecycleStore::remoteOnlyInventory() const
{
    return steeringFeed::inventory(remoteOnlyRepos());
}

// The connection is bound to `context`, so Qt drops it when that object is destroyed and `changed`
// is not called afterwards. The signal comes when a load starts as well as when it ends.
void LifecycleStore::watchInventory(QObject* context, std::function<void()> changed) const
{
    connect(this, &LifecycleStore::inventoryChanged, context, std::move(changed));
}

// The repositories change only with the inventory, so this listens to the same signal.
void LifecycleStore::watchRepos(QObject* context, std::function<void()> changed) const
{
    watchInventory(context, std::move(changed));
}

void LifecycleStore::watchRemoteArchive(QObject* context, std::function<void()> changed) const
{
    connect(this, &LifecycleStore::remoteArchiveChanged, context, std::move(changed));
}

// Guards archiving and deletion, which would otherwise move a whole watched folder. The full path
// must be equal: with "/work" watched, "/work" is held back while the project "/work/app" is not.
bool LifecycleStore::isWatchFolder(const QString& path) const
{
    const auto& folders = m_store.state().config.watchedFolders;
    return std::any_of(folders.begin(), folders.end(), [&](const WatchFolder& folder) { return folder.path == path; });
}

// User name and organisations as one list without duplicates. refreshGitHubInventory compares it
// before and after a load to notice a changed account.
QStringList LifecycleStore::currentOwners() const
{
    const WibbeltConfig& config = m_store.state().config;
    return GitHubInventory::uniqueOwners(config.githubUsername, config.githubOrgs);
}

// Computed anew on each call from the inventory and the cached rows, so it follows both without a
// cache of its own.
std::vector<GitHubRepo> LifecycleStore::remoteOnlyRepos() const
{
    std::vector<GitHubInventory::LocalProject> locals;
    // A row whose data has not been read yet still takes part with its name, just without a GitHub
    // address.
    for (const FolderCache& row : m_store.state().cachedFolders)
        locals.push_back({row.displayName, row.data ? row.data->git.githubUrl : std::nullopt});
    return GitHubInventory::remoteOnly(m_state.githubInventory, locals);
}

// Judged from the last loaded inventory, without asking GitHub. It is therefore good for deciding
// what to leave out, while archiveProject, archive and deleteProject have the repository confirmed
// again inside their jobs.
RepoStanding LifecycleStore::standing(const QUuid& id) const
{
    const WibbeltConfig& config = m_store.state().config;
    return RepoStanding::of(recordGithubUrl(id), config.githubUsername, config.githubOrgs, m_state.githubInventory);
}

// Returns a copy, so an action can keep using the name and path after an await, even when the
// project list has been rebuilt by then.
std::optional<WibbeltStore::DiscoveredProject> LifecycleStore::project(const QUuid& id) const
{
    for (const auto& project : m_store.state().discoveredProjects)
        if (project.id == id)
            return project;
    return std::nullopt;
}

// Null both for an unknown id and for a row without data. The pointer leads into the store's
// state, so read what you need before the next await; a refresh of the cache may replace the row.
const WibbeltData* LifecycleStore::record(const QUuid& id) const
{
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.id == id)
            return row.data ? &*row.data : nullptr;
    return nullptr;
}

std::optional<QString> LifecycleStore::recordGithubUrl(const QUuid& id) const
{
    const WibbeltData* data = record(id);
    return data ? data->git.githubUrl : std::nullopt;
}

// Runs one record write on the IO pool. An exception comes back as its text, and an empty result
// means the write succeeded, so `if (failure)` is the error branch.
QCoro::Task<std::optional<QString>> LifecycleStore::writeRecord(std::function<void()> write)
{
    const std::function<std::optional<QString>()> job = [write = std::move(write)]() -> std::optional<QString> {
        try {
            write();
            return std::nullopt;
        } catch (const std::exception& error) {
            return errorText(error);
        }
    };
    co_return co_await runOnIoPool(job);
}

QCoro::Task<> LifecycleStore::dailyInventoryRefresh()
{
    // The name lookup may outlast the slice. Without the guard the refresh below would be started
    // on a destroyed object.
    QPointer self(this);
    co_await learnGitHubName(); // the inventory is read under the name
    if (self)
        refreshGitHubInventory(false); // runs on by itself
}

// Folders first, then the cache: after a move, a deletion or a clone the set of projects has
// changed, and the cache should be read for the new set.
QCoro::Task<> LifecycleStore::reload()
{
    QPointer self(this);
    co_await m_store.folders().rediscoverProjects();
    if (!self)
        co_return;
    co_await m_store.cache().refreshCache();
}

// The flag and the signal go together. Since the signal is sent after the state is changed,
// listeners already see the new list when loading ends.
void LifecycleStore::setInventoryLoading(bool loading)
{
    m_state.inventoryLoading = loading;
    Q_EMIT inventoryChanged();
}

void LifecycleStore::setRemoteArchiveRunning(bool running)
{
    m_state.remoteArchiveRunning = running;
    Q_EMIT remoteArchiveChanged();
}

// Common path of the single-record changes: `change` runs on the pool, `saved` is the line shown
// on success (empty means no line), and `what` names the action in the failure text. The
// parameters are taken by value because the coroutine outlives the caller's locals.
QCoro::Task<> LifecycleStore::changeRecord(DiscoveredProject project, RecordChange change, QString saved, QString what)
{
    QPointer self(this);
    // The scanner is captured on its own, so that the job on the pool does not reach through the
    // slice to the store.
    const std::function<void()> write = [scanner = m_store.scanner(), project, change] { change(*scanner, project); };
    const auto failure = co_await writeRecord(write);
    if (!self)
        co_return;
    if (failure) {
        m_store.reportFailure(lcLifecycle(),
                              statusText::notSavedPhrase(project.name + QStringLiteral(": ") + what, *failure),
                              what + QLatin1Char(' ') + project.name + QStringLiteral(": ") + *failure, QtCriticalMsg);
    } else if (!saved.isEmpty()) {
        m_store.reportStatus(lcLifecycle(), saved);
    }
    // Also done after a failure, so the row shows what the record really holds. One project is
    // enough here, as its folder has not moved.
    co_await m_store.cache().refreshOne(project);
}

QCoro::Task<> LifecycleStore::setOwnerIntent(QUuid id, QString text)
{
    const auto found = project(id);
    if (!found)
        return nothing();
    const QString trimmed = text.trimmed();
    std::optional<OwnerIntent> intent;
    // Blank input leaves `intent` empty, which removes the description: "  " is trimmed to "" and
    // removes it, " for my shop " is stored as "for my shop" with the current time.
    if (!trimmed.isEmpty())
        intent = OwnerIntent{trimmed, dates::toIso8601(m_store.now())};
    const QString saved = found->name
        + (intent ? QStringLiteral(": your description saved — applies from the next "
                                   "analysis")
                  : QStringLiteral(": your description removed"));
    return changeRecord(
        *found,
        [intent](ProjectScanner& scanner, const DiscoveredProject& project) {
            scanner.setOwnerIntent(project, intent);
        },
        saved, QStringLiteral("your description"));
}

QCoro::Task<> LifecycleStore::toggleFrozen(QUuid id)
{
    const auto found = project(id);
    if (!found)
        return nothing();
    const WibbeltData* data = record(id);
    // A project without a loaded record counts as not frozen, so the toggle freezes it. The new
    // value is fixed here; the job writes that value instead of toggling whatever it finds.
    const bool wasFrozen = data && data->frozen.value_or(false);
    return changeRecord(
        *found,
        [frozen = !wasFrozen](ProjectScanner& scanner, const DiscoveredProject& project) {
            scanner.setFrozen(project, frozen);
        },
        wasFrozen ? QStringLiteral("🧊→💧 ") + found->name + QStringLiteral(" unfrozen")
                  : QStringLiteral("🧊 ") + found->name + QStringLiteral(" frozen"),
        wasFrozen ? QStringLiteral("unfreezing") : QStringLiteral("freezing"));
}

// Retires an active project or reactivates a retired one. An active project only has its flag set,
// and a decision it carries stays. A retired one also loses its decision or gets a "Continue" on
// top; without a decision just the flag is cleared.
QCoro::Task<> LifecycleStore::toggleRetired(QUuid id)
{
    const auto found = project(id);
    if (!found)
        return nothing();
    const WibbeltData* data = record(id);
    const bool reactivate = data && data->retired.value_or(false);
    const bool dropDecision = reactivate && data->decision.has_value();
    // With steering there, the decision is not dropped: "Continue" goes on top of it, and its
    // Undo brings back the old decision with the retired flag.
    if (dropDecision) {
        // An empty optional means nobody took the order. The code then falls through and drops the
        // decision from the record itself; a returned task replaces that write, so the two do not
        // both run.
        std::optional<QCoro::Task<>> continued = m_decisionOrders.decide(id, PortfolioDecision::Verdict::Weiter,
                                                                         QStringLiteral("Reactivated"));
        if (continued)
            return std::move(*continued);
    }
    return changeRecord(
        *found,
        [reactivate, dropDecision](ProjectScanner& scanner, const DiscoveredProject& project) {
            if (dropDecision)
                scanner.setDecision(project, std::nullopt, false);
            else
                scanner.setRetired(project, !reactivate);
        },
        {}, reactivate ? QStringLiteral("reactivating") : QStringLiteral("retiring"));
}

// One direction only: asking twice leaves the project retired, where toggleRetired would
// reactivate it the second time.
QCoro::Task<> LifecycleStore::retire(QUuid id)
{
    const auto found = project(id);
    const WibbeltData* data = record(id);
    if (!found || (data && data->retired.value_or(false)))
        return nothing();
    return changeRecord(
        *found, [](ProjectScanner& scanner, const DiscoveredProject& project) { scanner.setRetired(project, true); },
        {}, QStringLiteral("retiring"));
}

QCoro::Task<> LifecycleStore::setLandingUrl(QUuid id, QString url)
{
    const auto found = project(id);
    if (!found)
        return nothing();
    // An empty text clears the stored address instead of saving an empty one.
    const std::optional<QString> stored = url.isEmpty() ? std::nullopt : std::optional<QString>(url);
    return changeRecord(
        *found,
        [stored](ProjectScanner& scanner, const DiscoveredProject& project) { scanner.setLandingUrl(project, stored); },
        {}, QStringLiteral("landing page URL"));
}

// Moves one project into the archive in two jobs: first the record is marked retired, then the
// folder is moved and its repository archived if GitHub confirms it.
QCoro::Task<> LifecycleStore::archiveProject(QUuid id)
{
    const auto found = project(id);
    if (!found)
        co_return;
    if (isWatchFolder(found->path)) {
        m_store.reportFailure(lcLifecycle(),
                              found->name + QStringLiteral(" is a watched folder — it can’t be archived"));
        co_return;
    }
    // Someone else's repository or a fork stays as it is on GitHub: only the folder moves.
    const WibbeltConfig& config = m_store.state().config;
    const std::optional<QString> githubUrl = ArchiveRule::remoteToArchive(standing(id).isFork, recordGithubUrl(id),
                                                                          config.githubUsername, config.githubOrgs);
    m_store.reportStatus(lcLifecycle(), QStringLiteral("📦 Archiving ") + found->name + QStringLiteral("…"));
    QPointer self(this);
    // The record is written before the move because `found->path` is valid only until then. A
    // failed write does not stop the move; it is logged and added to the final line.
    const auto scanner = m_store.scanner();
    const std::function<void()> retire = [scanner, project = *found] { scanner->setRetired(project, true); };
    const auto retireFailure = co_await writeRecord(retire);
    if (!self)
        co_return;
    if (retireFailure)
        log(QtCriticalMsg,
            QStringLiteral("archive ") + found->name + QStringLiteral(": not retired: ") + *retireFailure);
    // The outcome, and whether the repository was left alone unconfirmed.
    using Moved = std::pair<LifecycleOutcome, bool>;
    // `storeDay()` is evaluated here, while the capture is built, so the job gets a finished date
    // and does not touch the store. No stop token is passed: once started, the move and the GitHub
    // step run through.
    const std::function<Moved()> move = [path = found->path, name = found->name, githubUrl, me = config.githubUsername,
                                         orgs = config.githubOrgs, today = storeDay()] {
        // An unconfirmed repository does not hold up the folder. `remote.url` is then empty, the
        // archive is local only, and `leftAlone` turns the report into a partly failed one.
        const ConfirmedRemote remote = confirmRemote(githubUrl, me, orgs);
        LifecycleOutcome outcome = ProjectLifecycle::archive(path, name, remote.url, today);
        const bool leftAlone = outcome.ok && remote.unconfirmed;
        if (leftAlone)
            outcome.message += separator
                + statusText::failure(QStringLiteral("GitHub repo ") + *RepoOwnership::repoSlug(*githubUrl)
                                      + QStringLiteral(" left alone: ") + unconfirmedReason);
        return Moved{std::move(outcome), leftAlone};
    };
    const auto [outcome, leftAlone] = co_await runOnIoPool(move);
    if (!self)
        co_return;
    if (outcome.ok) {
        // The folder moved; a record that did not take the retirement says so beside it.
        const QString unsaved = retireFailure
            ? separator + statusText::notSaved(found->name + QStringLiteral(": retired"), *retireFailure)
            : QString();
        const QString line = QStringLiteral("📦 ") + found->name + QStringLiteral(" archived — ") + outcome.message
            + unsaved;
        // An optional that is absent does not equal false, so a project for which no GitHub step
        // was tried is reported as a success; only a step that was tried and failed counts against
        // it.
        if (retireFailure || leftAlone || outcome.remoteDone == false)
            m_store.reportPartlyFailed(lcLifecycle(), line);
        else
            m_store.reportStatus(lcLifecycle(), line);
        log(QtInfoMsg, QStringLiteral("archived ") + found->name + QStringLiteral(": ") + outcome.message);
    } else {
        m_store.reportFailure(lcLifecycle(), outcome.message,
                              QStringLiteral("archive ") + found->name + QStringLiteral(": ") + outcome.message,
                              QtCriticalMsg);
    }
    // Done after a failure too, because the retired flag may have been written although the folder
    // did not move.
    co_await reload();
}

// Deletes a project within the limits of the confirmed plan. What may go is worked out first from
// the current state, then the pool job deletes the folder and repository and, only if that worked,
// sweeps Docker.
QCoro::Task<> LifecycleStore::deleteProject(DeletePlan plan)
{
    const auto found = project(plan.id);
    if (!found)
        co_return;
    if (isWatchFolder(found->path)) {
        m_store.reportFailure(lcLifecycle(),
                              found->name + QStringLiteral(" is a watched folder — it can’t be deleted"));
        co_return;
    }
    // The plan's repository goes only when it is this project's remote, and the project's own
    // repository only when the inventory lists it neither as a fork nor as someone else's and
    // GitHub confirms it below. What these checks leave out the status line says.
    const std::optional<QString> recordUrl = recordGithubUrl(plan.id);
    const auto recordSlug = recordUrl ? RepoOwnership::repoSlug(*recordUrl) : std::nullopt;
    const bool foreign = standing(plan.id).notYours();
    std::optional<QString> githubUrl;
    QStringList leftOut;
    // The slugs are compared without regard to case, so "Me/App" matches "me/app". If the record
    // names another repository by now, or none, the planned one stays and the line says so.
    // Without a planned slug `githubUrl` stays empty, and the project's remote is not touched even
    // if it has one.
    if (plan.remoteSlug) {
        if (!recordSlug || recordSlug->toLower() != plan.remoteSlug->toLower())
            leftOut << QStringLiteral("GitHub repo ") + *plan.remoteSlug
                    + QStringLiteral(" stays: it is not this project’s remote");
        else if (!plan.ownFork && foreign)
            leftOut << QStringLiteral("GitHub repo ") + *plan.remoteSlug
                    + QStringLiteral(" stays: it is a fork or not yours");
        else
            githubUrl = recordUrl;
    }
    // Someone else's containers are never touched; the user's own fork's are.
    const bool removeDocker = plan.removeDocker && (plan.ownFork || !foreign);
    m_store.reportStatus(lcLifecycle(), QStringLiteral("🗑 Deleting ") + found->name + QStringLiteral("…"));

    QPointer self(this);
    const WibbeltConfig& config = m_store.state().config;
    // What the job hands back: the result for folder and repository, and what the Docker sweep did
    // and left.
    struct Deletion {
        LifecycleOutcome outcome;
        CloudTraceScanner::DockerSweep docker;
    };
    // An own fork was confirmed by GitHub when the confirmation opened; the project's own
    // repository is asked about again now.
    const std::function<Deletion()> remove = [path = found->path, githubUrl, confirm = !plan.ownFork,
                                              me = config.githubUsername, orgs = config.githubOrgs,
                                              traces = std::move(plan.traces), volumes = plan.removeVolumes,
                                              removeDocker] {
        Deletion deletion{deleteConfirmed(path, githubUrl, confirm, me, orgs), {}};
        // When nothing was deleted, or Docker was not to be touched, all traces come back as left
        // with no notes. That way they reach the clean-up list below instead of being lost with
        // the project.
        deletion.docker = deletion.outcome.ok && removeDocker ? CloudTraceScanner::sweepDocker(traces, volumes, path)
                                                              : CloudTraceScanner::DockerSweep{traces, {}};
        return deletion;
    };
    const Deletion deletion = co_await runOnIoPool(remove);
    if (!self)
        co_return;
    const LifecycleOutcome& outcome = deletion.outcome;
    if (!outcome.ok) {
        m_store.reportFailure(lcLifecycle(), found->name + QStringLiteral(": ") + outcome.message,
                              QStringLiteral("delete ") + found->name + QStringLiteral(": ") + outcome.message,
                              QtCriticalMsg);
    } else {
        const QString message = (QStringList{outcome.message} + leftOut).join(separator);
        // `ok` tells that the folder is gone, `remoteDone` how the repository fared. Folder gone
        // but repository step failed is reported as half deleted, yet it still counts as a
        // deletion and runs through the steps that follow.
        if (outcome.remoteDone == false)
            m_store.reportFailure(lcLifecycle(), found->name + QStringLiteral(" only half deleted — ") + message);
        else
            m_store.reportStatus(lcLifecycle(),
                                 QStringLiteral("🗑 ") + found->name + QStringLiteral(" deleted — ")
                                     + (QStringList{message} + deletion.docker.notes).join(separator));
        m_store.changeConfig([](WibbeltConfig& config) { ++config.deletedProjects; });
        m_store.saveConfig();
        // The page of a project that is gone has nothing left to act on: its list shows instead.
        if (m_store.state().mainSelection == MainRoute::ofProject(found->id))
            m_store.setMainSelection(std::nullopt);
        log(QtInfoMsg, QStringLiteral("deleted ") + found->name + QStringLiteral(": ") + message);
        if (!deletion.docker.left.empty()) {
            log(QtInfoMsg,
                QStringLiteral("left outside ") + found->name + QStringLiteral(": ") + traceIds(deletion.docker.left));
            // What the program cannot remove stays on the clean-up list until the user deals with it.
            if (auto* cleanup = m_store.findSlice<CleanupStore>())
                cleanup->add({.projectName = found->name,
                              .projectPath = found->path,
                              .deletedAt = m_store.now(),
                              .foreign = foreign && !plan.ownFork,
                              .traces = deletion.docker.left});
        }
    }
    co_await reload();
}

// Keeps the project and puts its traces on the clean-up list. Without a CleanupStore slice only
// the status line and the log name them.
QCoro::Task<> LifecycleStore::cleanUpFirst(QUuid id, std::vector<CloudTrace> traces, bool isOwnFork)
{
    const auto found = project(id);
    if (!found || traces.empty())
        return nothing();
    // Nothing is removed here: the user clears each trace up where it lives, and Docker
    // leftovers go only from the clean-up list, one trace at a time.
    const bool foreign = !isOwnFork && standing(id).notYours();
    m_store.reportStatus(lcLifecycle(),
                         QStringLiteral("🧹 ") + found->name + QStringLiteral(" stays — still to clear up: ")
                             + traceIds(traces));
    if (auto* cleanup = m_store.findSlice<CleanupStore>()) {
        // `deletedAt` is not filled in, unlike in deleteProject, because this project still
        // exists. The entry is added before the selection changes, so the page that opens already
        // finds it.
        cleanup->add({.projectName = found->name, .projectPath = found->path, .foreign = foreign, .traces = traces});
        m_store.set(&StoreState::mainList, MainList::Abraeumen);
        m_store.setMainSelection(QStringLiteral("clean:") + found->path);
    }
    log(QtInfoMsg,
        QStringLiteral("clean up first ") + found->name + (foreign ? QStringLiteral(" (not yours)") : QString())
            + QStringLiteral(": ") + traceIds(traces));
    return nothing();
}

// Archives several projects one after the other and counts what happened to each. Targets are
// collected before the first await, so later changes to the project list do not alter the run.
// Rows whose project is unknown drop out without a word; watched folders are named in the balance.
QCoro::Task<ArchiveBalance> LifecycleStore::archive(std::vector<SteeringItem> rows)
{
    ArchiveBalance balance;
    std::vector<std::pair<DiscoveredProject, std::optional<QString>>> targets;
    const WibbeltConfig& config = m_store.state().config;
    for (const SteeringItem& row : rows) {
        const auto found = project(row.id);
        if (!found)
            continue;
        if (isWatchFolder(found->path)) {
            balance.skippedWatchFolders << found->name;
            continue;
        }
        // The record's remote, read now; someone else's repository or a fork is never handed on.
        targets.emplace_back(*found,
                             ArchiveRule::remoteToArchive(row.isFork || standing(row.id).isFork,
                                                          recordGithubUrl(row.id), config.githubUsername,
                                                          config.githubOrgs));
    }
    // With only watched folders selected the user is told why nothing happens; with nothing but
    // unknown rows the empty balance is returned silently.
    if (targets.empty()) {
        if (!balance.skippedWatchFolders.isEmpty())
            m_store.reportFailure(lcLifecycle(), QStringLiteral("Watch folders are never archived"));
        co_return balance;
    }
    m_store.reportStatus(lcLifecycle(), QStringLiteral("Archiving %1 projects…").arg(targets.size()));
    QPointer self(this);
    for (const auto& [target, url] : targets) {
        const std::function<std::optional<ArchiveStep>()> step = [path = target.path, name = target.name, url = url,
                                                                  me = config.githubUsername, orgs = config.githubOrgs,
                                                                  today = storeDay(), stop = m_stop.get_token()] {
            return archiveStep(path, name, url, me, orgs, today, stop);
        };
        const std::optional<ArchiveStep> stepped = co_await runOnIoPool(step);
        // An empty step means the run was stopped before its move. The balance so far is returned
        // without a reload or a status line.
        if (!self || !stepped)
            co_return balance;
        const ArchiveStep& done = *stepped;
        // Recorded before the outcome is looked at, so a project can appear both here and under
        // failed or moved.
        if (done.heldBy)
            balance.keptOnGitHub << target.name + QStringLiteral(" (") + *done.heldBy + QStringLiteral(")");
        const QString line = QStringLiteral("steering archive ") + target.name + QStringLiteral(": ")
            + done.outcome.message;
        // One failure does not end the run; the remaining targets still get their turn.
        if (!done.outcome.ok) {
            balance.failed << target.name;
            log(QtCriticalMsg, line);
            continue;
        }
        balance.moved << target.name;
        // Three outcomes again: archived, failed, or absent when no GitHub step was tried, which
        // enters neither list.
        if (done.outcome.remoteDone == true)
            balance.remoteArchived << target.name;
        else if (done.outcome.remoteDone == false)
            balance.remoteFailed << target.name;
        log(QtInfoMsg, line);
    }
    co_await reload();
    if (!self)
        co_return balance;
    m_store.reportStatus(lcLifecycle(), balance.summary());
    co_return balance;
}

// Fills in the GitHub user name from the gh login, but only while none is configured.
QCoro::Task<> LifecycleStore::learnGitHubName()
{
    if (!m_store.state().config.githubUsername.isEmpty())
        co_return;
    QPointer self(this);
    const std::function<std::optional<QString>()> ask = [stop = m_stop.get_token()] {
        return GitHubLogin::signedIn(stop);
    };
    const std::optional<QString> login = co_await runOnIoPool(ask);
    // The name is looked at again because it may have been entered while gh was being asked; what
    // the user set must not be overwritten.
    if (!self || !login || !m_store.state().config.githubUsername.isEmpty())
        co_return;
    m_store.changeConfig([&login](WibbeltConfig& config) { config.githubUsername = *login; });
    if (const Result<void> saved = m_store.saveConfig(); saved)
        log(QtInfoMsg, QStringLiteral("GitHub name taken from gh: ") + *login);
}

// Loads the repositories of the user and the organisations. `force` skips the age limit, but not
// the guard against a second load while one is running.
QCoro::Task<> LifecycleStore::refreshGitHubInventory(bool force)
{
    // Counted ahead of the early returns, so requests that load nothing are included.
    ++m_inventoryRequests;
    if (m_state.inventoryLoading)
        co_return;
    // Without a date nothing has been loaded yet, and the load goes ahead. The date moves only
    // when repositories arrived, so after an empty result on an old list the next unforced request
    // tries again.
    if (!force && m_state.inventoryDate && m_state.inventoryDate->secsTo(m_store.now()) < inventoryMaxAgeSeconds)
        co_return;
    setInventoryLoading(true);
    QPointer self(this);
    const std::function<std::vector<GitHubRepo>()> fetch = [username = m_store.state().config.githubUsername,
                                                            orgs = m_store.state().config.githubOrgs,
                                                            stop = m_stop.get_token()]() -> std::vector<GitHubRepo> {
        // A stopped load yields an empty list, which the code below treats as nothing new.
        try {
            return GitHubInventory::fetch(username, orgs, stop);
        } catch (const Cancelled&) {
            return {};
        }
    };
    const QStringList owners = currentOwners();
    std::vector<GitHubRepo> repos = co_await runOnIoPool(fetch);
    if (!self)
        co_return;
    // The account or organisations changed while it loaded: these are someone else's repositories.
    if (currentOwners() != owners)
        repos.clear();
    // An empty result keeps the previous list and its date, whether it came from a stop, a changed
    // account or a fetch that returned nothing. The loading flag is cleared in each of these
    // cases, as later loads would otherwise be refused.
    if (!repos.empty()) {
        log(QtInfoMsg, QStringLiteral("GitHub inventory: %1 repos").arg(repos.size()));
        m_state.githubInventory = std::move(repos);
        m_state.inventoryDate = m_store.now();
    }
    setInventoryLoading(false);
}

// Archives the given repositories one by one, leaving those with open work. The flag refuses a
// second run until this one has also reloaded the inventory.
QCoro::Task<> LifecycleStore::archiveRemote(QStringList slugs)
{
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        m_store.reportFailure(lcLifecycle(), notFound);
        co_return;
    }
    if (slugs.isEmpty() || m_state.remoteArchiveRunning)
        co_return;
    setRemoteArchiveRunning(true);
    const qsizetype total = slugs.size();
    m_store.reportStatus(lcLifecycle(), QStringLiteral("📦 Archiving %1 repos on GitHub…").arg(total));
    QPointer self(this);
    QStringList kept;
    QStringList failed;
    const QString me = m_store.state().config.githubUsername;
    for (qsizetype index = 0; index < total; ++index) {
        const QString slug = slugs[index];
        m_store.reportStatus(lcLifecycle(),
                             QStringLiteral("📦 Archiving on GitHub: %1 of %2 — ").arg(index + 1).arg(total) + slug);
        // The nested optional separates two kinds of nothing: the outer one empty means gh was not
        // run because something is open or the run was stopped; the inner one empty means gh was
        // to run but gave no result. The first counts as kept, the second as failed.
        const std::function<std::optional<std::optional<ProcessResult>>()> archiveUnlessOpen =
            [gh = *gh, slug, me, stop = m_stop.get_token()]() -> std::optional<std::optional<ProcessResult>> {
            try {
                if (RepoOpenWork::holdReason(GitHubInventory::openWork(slug, me, stop)))
                    return std::nullopt;
            } catch (const Cancelled&) {
                return std::nullopt;
            }
            return runGh(gh, {QStringLiteral("repo"), QStringLiteral("archive"), slug, QStringLiteral("--yes")},
                         changeTimeout, stop);
        };
        const auto ran = co_await runOnIoPool(archiveUnlessOpen);
        if (!self)
            co_return;
        if (!ran) {
            kept << slug;
        } else if (*ran && (*ran)->succeeded()) {
            log(QtInfoMsg, QStringLiteral("remote archived: ") + slug);
        } else {
            failed << slug;
            log(QtCriticalMsg,
                QStringLiteral("remote archive ") + slug + QStringLiteral(": ") + GhCommand::failureDetail(*ran, 120));
        }
    }
    // Forced, since the list just loaded may be recent and still show the repositories as not
    // archived.
    co_await refreshGitHubInventory(true);
    if (!self)
        co_return;
    // What is neither kept nor failed was archived: of 5 slugs with 1 kept and 1 failed, the line
    // says 3.
    QStringList parts{
        QStringLiteral("📦 %1 repos archived on GitHub (reversible)").arg(total - kept.size() - failed.size())};
    if (!kept.isEmpty())
        parts << QString::number(kept.size()) + QStringLiteral(" stayed, something is open there: ")
                + kept.join(QStringLiteral(", "));
    if (failed.isEmpty()) {
        m_store.reportStatus(lcLifecycle(), parts.join(separator));
    } else {
        parts << statusText::failure(QStringLiteral("failed: ") + failed.join(QStringLiteral(", ")));
        m_store.reportPartlyFailed(lcLifecycle(), parts.join(separator));
    }
    setRemoteArchiveRunning(false);
}

// Archives a single repository directly, without the question about open work that archiveRemote
// asks. `--yes` answers gh's confirmation prompt, which nobody could answer in the pool job.
QCoro::Task<> LifecycleStore::archiveRemoteRepo(QString slug)
{
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        m_store.reportFailure(lcLifecycle(), notFound);
        co_return;
    }
    m_store.reportStatus(lcLifecycle(), QStringLiteral("📦 Archiving ") + slug + QStringLiteral("…"));
    QPointer self(this);
    const std::function<std::optional<ProcessResult>()> archive = [gh = *gh, slug, stop = m_stop.get_token()] {
        return runGh(gh, {QStringLiteral("repo"), QStringLiteral("archive"), slug, QStringLiteral("--yes")},
                     changeTimeout, stop);
    };
    const auto result = co_await runOnIoPool(archive);
    if (!self)
        co_return;
    if (result && result->succeeded()) {
        m_store.reportStatus(lcLifecycle(), QStringLiteral("📦 ") + slug + QStringLiteral(" archived"));
        co_await refreshGitHubInventory(true);
    } else {
        m_store.reportFailure(lcLifecycle(), GhCommand::failureDetail(result, 60));
    }
}

// Deletes a repository that has no local folder. The delete right is asked about in the same job
// before the command runs, so a missing right is reported in plain words instead of as a failed
// command.
QCoro::Task<> LifecycleStore::deleteRemote(QString slug)
{
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        m_store.reportFailure(lcLifecycle(), notFound);
        co_return;
    }
    m_store.reportStatus(lcLifecycle(), QStringLiteral("🗑 Deleting ") + slug + QStringLiteral("…"));
    QPointer self(this);
    using Answer = RemoteDeletion;
    const std::function<Answer()> remove = [gh = *gh, slug, stop = m_stop.get_token()]() -> Answer {
        if (auto blocker = ProjectLifecycle::githubDeleteBlocker())
            return {std::move(blocker), std::nullopt};
        return {std::nullopt,
                runGh(gh, {QStringLiteral("repo"), QStringLiteral("delete"), slug, QStringLiteral("--yes")},
                      changeTimeout, stop)};
    };
    const Answer answer = co_await runOnIoPool(remove);
    if (!self)
        co_return;
    if (answer.blocker) {
        m_store.reportFailure(lcLifecycle(), slug + QStringLiteral(" not deleted: ") + *answer.blocker,
                              QStringLiteral("delete remote ") + slug + QStringLiteral(": ") + *answer.blocker,
                              QtCriticalMsg);
        co_return;
    }
    if (answer.result && answer.result->succeeded()) {
        m_store.reportStatus(lcLifecycle(), QStringLiteral("🗑 ") + slug + QStringLiteral(" deleted"));
        co_await refreshGitHubInventory(true);
        co_return;
    }
    // Taken from up to 120 characters of gh's output. A text with "403" or "admin rights" gets the
    // hint about the missing scope and the command that grants it.
    QString detail = GhCommand::failureDetail(answer.result, 120);
    if (detail.contains(QLatin1String("403")) || detail.contains(QLatin1String("admin rights")))
        detail += QStringLiteral(" — missing delete_repo scope: `gh auth refresh -s delete_repo`");
    m_store.reportFailure(lcLifecycle(), detail);
}

// Clones into a watched folder, so that the reload afterwards finds the new project.
QCoro::Task<> LifecycleStore::cloneRemote(QString slug)
{
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        m_store.reportFailure(lcLifecycle(), notFound);
        co_return;
    }
    std::optional<QString> target;
    // Takes the first enabled folder in configured order that is not itself a repository, because
    // a clone there would sit inside another work tree. With "/a" disabled, "/b" holding a .git
    // and "/c" plain, the target is "/c".
    for (const WatchFolder& folder : m_store.state().config.watchedFolders)
        if (folder.enabled && !QFileInfo::exists(folder.path + QStringLiteral("/.git"))) {
            target = folder.path;
            break;
        }
    if (!target) {
        m_store.reportFailure(lcLifecycle(), QStringLiteral("No free watch folder to clone into"));
        co_return;
    }
    m_store.reportStatus(lcLifecycle(), QStringLiteral("⬇️ Cloning ") + slug + QStringLiteral("…"));
    QPointer self(this);
    const std::function<std::optional<ProcessResult>()> clone = [gh = *gh, slug, folder = *target,
                                                                 stop = m_stop.get_token()] {
        // `folder` is the working directory, and gh creates the repository's own directory in it.
        // What follows "--" goes to git, which keeps its progress output out of the failure text.
        return runGh(
            gh,
            {QStringLiteral("repo"), QStringLiteral("clone"), slug, QStringLiteral("--"), QStringLiteral("--quiet")},
            cloneTimeout, stop, folder);
    };
    const auto result = co_await runOnIoPool(clone);
    if (!self)
        co_return;
    if (result && result->succeeded()) {
        m_store.reportSuccess(lcLifecycle(), slug + QStringLiteral(" cloned to ") + *target);
        co_await reload();
    } else {
        m_store.reportFailure(lcLifecycle(), QStringLiteral("Cloning failed: ") + GhCommand::failureDetail(result, 60));
    }
}

} // namespace tavrin
