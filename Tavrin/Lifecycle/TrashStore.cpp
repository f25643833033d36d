/*
 * Lists the cached projects, checks what holds them back and moves the chosen ones to the Trash
 * one after another. Blocking work (Git, GitHub, Docker, the move) goes to the I/O pool with
 * copied values, while the store's state is read and changed between the waits. A run calls
 * trashChecks again for each project, so the earlier list only proposes and the fresh check
 * decides. Both coroutines can outlive the store and look for it after each wait before they touch
 * a member.
 */
#include "Tavrin/Lifecycle/TrashStore.h"

#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Lifecycle/CloudTraceScanner.h"
#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/Lifecycle/ProjectLifecycle.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WatchFolders.h"
#include "common/Cancelled.h"
#include "common/Concurrently.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QHash>
#include <QPointer>

namespace tavrin {
namespace {

std::optional<QString> slugOf(const std::optional<QString>& url)
{
    return url ? RepoOwnership::repoSlug(*url) : std::nullopt;
}

// The hold reason of every slug, asked of GitHub all at once. Blocking.
QHash<QString, QString> holdReasons(const QStringList& slugs, const QString& me, const std::stop_token& stop)
{
    std::vector<std::function<std::optional<QString>()>> questions;
    for (const QString& slug : slugs)
        questions.push_back([slug, me, stop] {
            std::optional<RepoOpenWork> work;
            try {
                work = GitHubInventory::openWork(slug, me, stop);
            } catch (const Cancelled&) {
                // Stopped: as unknown as a question that failed, which holds the repository.
            }
            return RepoOpenWork::holdReason(work);
        });
    // Answers are matched to slugs by position below, so the questions must stay in the order of
    // the slugs.
    const std::vector<std::optional<QString>> asked = concurrently(std::move(questions));
    QHash<QString, QString> reasons;
    for (qsizetype i = 0; i < slugs.size(); ++i)
        if (const auto& reason = asked[std::size_t(i)])
            reasons.insert(slugs[i], *reason);
    // A slug without an entry was asked and has nothing that holds it.
    return reasons;
}

// The URL the run may archive: only a repository GitHub confirms now as the user's own and no
// fork. Blocking.
std::optional<QString> ownRepositoryUrl(const std::optional<QString>& url, const QString& me, const QStringList& orgs)
{
    const auto slug = slugOf(url);
    // Without a slug there is no GitHub repository to confirm, so the value passes through
    // unchanged. An empty result for a URL that does have a slug therefore means the confirmation
    // was refused.
    if (!slug)
        return url;
    if (OwnForkCheck::confirmOwnRepository(*slug, me, orgs) == OwnForkCheck::Confirmation::Own)
        return url;
    return std::nullopt;
}

} // namespace

// What happened to one row's move. (Outside the anonymous namespace: coroutine frames hold it.)
struct TrashMove {
    LifecycleOutcome outcome;
    // The URL has a slug but was withheld from the move because ownership was not confirmed. It
    // only adds a note to the log.
    bool githubLeftAlone = false;
    // What the project still holds outside its folder once its containers went.
    std::vector<CloudTrace> left;
};

// The default lookup reports no sessions, so m_sessions can be called before setSessionLookup;
// until then no project is held for an open session.
TrashStore::TrashStore(WibbeltStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_sessions([](const QString&) { return QStringList(); })
{
}

TrashStore::~TrashStore()
{
    // Tokens already handed to the pool share the stop state and see the request even after m_stop
    // is gone.
    m_stop.request_stop();
}

void TrashStore::setLastTrashChecks(std::vector<TrashCheck> checks)
{
    m_lastTrashChecks = std::move(checks);
    Q_EMIT lastTrashChecksChanged();
}

bool TrashStore::isWatchFolder(const QString& path) const
{
    // Paths are compared as exact text, so another spelling of the same folder does not match.
    for (const WatchFolder& folder : m_store.state().config.watchedFolders)
        if (folder.path == path)
            return true;
    return false;
}

std::optional<QString> TrashStore::recordGithubUrl(const QUuid& id) const
{
    // Looks the URL up in the cache as it is now, not in the copy an item carries. An unknown id
    // and a row without data both give an absent URL.
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.id == id)
            return row.data ? row.data->git.githubUrl : std::nullopt;
    return std::nullopt;
}

std::vector<TrashItem> TrashStore::items() const
{
    const LifecycleStore* lifecycle = m_store.findSlice<LifecycleStore>();
    std::vector<TrashItem> items;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        TrashItem item{row.id, row.displayName, row.path};
        // A row without data keeps the defaults. Its missing verdict then keeps
        // TrashItem::readyToTrash from offering it.
        if (row.data) {
            item.frozen = row.data->frozen.value_or(false);
            item.githubUrl = row.data->git.githubUrl;
            if (row.data->decision)
                item.verdict = row.data->decision->verdict;
        }
        const WibbeltConfig& config = m_store.state().config;
        // Without a lifecycle slice the standing is derived from the remote URL and the configured
        // user name and organisations alone.
        const RepoStanding standing = lifecycle
            ? lifecycle->standing(row.id)
            : RepoStanding::of(item.githubUrl, config.githubUsername, config.githubOrgs, {});
        item.isFork = standing.isFork;
        item.origin = standing.origin;
        items.push_back(std::move(item));
    }
    return items;
}

// Asks GitHub about all slugs in one batch, then reads the local work project by project. The
// result has one check per item, in order, or is empty when the store went away, so a caller must
// rule that out before indexing it. The items are taken by value because the coroutine goes on
// after the call has returned.
QCoro::Task<std::vector<TrashCheck>> TrashStore::trashChecks(std::vector<TrashItem> items)
{
    QStringList slugs;
    for (const TrashItem& item : items)
        if (const auto slug = slugOf(item.githubUrl); slug && !slugs.contains(*slug))
            slugs << *slug;
    QPointer self(this);
    QHash<QString, QString> reasons;
    if (!slugs.isEmpty()) {
        // Takes copies of the user name and the stop token, so the pool thread never reaches into
        // the store.
        const std::function<QHash<QString, QString>()> ask = [slugs, me = m_store.state().config.githubUsername,
                                                              stop = m_stop.get_token()] {
            return holdReasons(slugs, me, stop);
        };
        reasons = co_await runOnIoPool(ask);
        if (!self)
            co_return {};
    }
    std::vector<TrashCheck> checks;
    for (const TrashItem& item : items) {
        const std::function<LocalWorkReading()> read = [path = item.path] { return LocalWorkReader::read(path); };
        const LocalWorkReading work = co_await runOnIoPool(read);
        if (!self)
            co_return {};
        const auto slug = slugOf(item.githubUrl);
        // Items with the same slug share one answer. No entry means that GitHub gives no reason to
        // hold.
        const std::optional<QString> github = slug && reasons.contains(*slug)
            ? std::optional<QString>(reasons.value(*slug))
            : std::nullopt;
        // Watch folders and sessions are looked up after the wait, so changes made during the Git
        // read still count.
        checks.push_back(TrashCheck::of(item, work, isWatchFolder(item.path), m_sessions(item.path), github));
    }
    co_return checks;
}

// Takes each project through a fresh check, the move and the bookkeeping before it starts the
// next, so a skipped or failed one does not stop the rest. If the store goes away, the balance so
// far is returned, without the final save and refresh.
QCoro::Task<TrashBalance> TrashStore::trash(std::vector<TrashItem> items, QSet<QUuid> ticked)
{
    QPointer self(this);
    TrashBalance balance;
    m_store.reportStatus(lcLifecycle(), QStringLiteral("Moving %1 projects to the Trash…").arg(items.size()));
    for (const TrashItem& item : items) {
        std::vector<TrashItem> alone{item};
        const std::vector<TrashCheck> fresh = co_await trashChecks(std::move(alone));
        if (!self)
            co_return balance;
        // The store is still there and one item was asked about, so the list holds exactly one
        // check.
        const TrashCheck& check = fresh.front();
        // A tick counts only while the fresh check allows it. A ticked project with a newly opened
        // session has canTick false and is skipped, and so is an unticked one that has gained
        // local work since.
        if (check.blocker && !(check.canTick && ticked.contains(item.id))) {
            balance.skipped << item.name;
            continue;
        }
        const WibbeltConfig& config = m_store.state().config;
        const std::function<TrashMove()> move = [path = item.path, url = recordGithubUrl(item.id),
                                                 me = config.githubUsername, orgs = config.githubOrgs] {
            // Read while the folder's files are still there to read.
            std::vector<CloudTrace> traces = CloudTraceScanner::projectTraces(path);
            // Ownership is settled before the move, because the move is given the URL it may
            // archive.
            const std::optional<QString> own = ownRepositoryUrl(url, me, orgs);
            // A refused confirmation withholds only the URL; the folder still goes. The Docker
            // sweep waits for a successful move, so a failed one leaves the containers alone.
            TrashMove moved{ProjectLifecycle::trash(path, own), slugOf(url) && !own, {}};
            // Containers go with the folder; volumes hold data and stay for the clean-up list.
            if (moved.outcome.ok)
                moved.left = CloudTraceScanner::sweepDocker(std::move(traces), false, path).left;
            return moved;
        };
        const TrashMove moved = co_await runOnIoPool(move);
        if (!self)
            co_return balance;
        const QString line = QStringLiteral("batch trash ") + item.name + QStringLiteral(": ") + moved.outcome.message;
        if (!moved.outcome.ok) {
            balance.failed << item.name;
            WibbeltLogger::write(lcLifecycle(), QtCriticalMsg, line);
            continue;
        }
        balance.trashed << item.name;
        m_store.changeConfig([](WibbeltConfig& edited) { ++edited.deletedProjects; });
        // Only leftovers make a clean-up entry; a project that left nothing behind adds none.
        if (!moved.left.empty())
            if (auto* cleanup = m_store.findSlice<CleanupStore>())
                cleanup->add({.projectName = item.name,
                              .projectPath = item.path,
                              .deletedAt = m_store.now(),
                              .foreign = false,
                              .traces = moved.left});
        // Compared with both values on purpose: an outcome that carries no GitHub result matches
        // neither and counts only as trashed.
        if (moved.outcome.remoteDone == true)
            balance.remoteArchived << item.name;
        else if (moved.outcome.remoteDone == false)
            balance.remoteFailed << item.name;
        WibbeltLogger::write(lcLifecycle(), QtInfoMsg,
                             moved.githubLeftAlone ? line
                                     + QStringLiteral(" (GitHub repo left alone: not confirmed as "
                                                      "your own and no fork)")
                                                   : line);
    }
    // This part runs once for the whole batch, even if every project was skipped. If the store
    // goes away during it, the balance is complete but its summary is not reported.
    m_store.saveConfig();
    co_await m_store.folders().rediscoverProjects();
    if (!self)
        co_return balance;
    co_await m_store.cache().refreshCache();
    if (!self)
        co_return balance;
    m_store.reportStatus(lcLifecycle(), balance.summary());
    co_return balance;
}

} // namespace tavrin
