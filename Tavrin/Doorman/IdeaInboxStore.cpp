/*
 * Runs the import as a chain of coroutines: syncIdeaInbox keeps a second run out and wraps sync,
 * which searches owner by owner with gh, filters the issues through IdeaInbox, stores a callout
 * for each new one and then comments on the issue. The gh runs go to the I/O pool, and the store
 * is used again once they return. This object may be destroyed during a wait, so a QPointer is
 * tested after each wait before members are touched. The destructor's stop request reaches gh
 * through the tokens copied into the jobs.
 */
#include "Tavrin/Doorman/IdeaInboxStore.h"

#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Doorman/DoormanLog.h"
#include "Tavrin/Doorman/IdeaInbox.h"
#include "Tavrin/Lifecycle/GhCommand.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

namespace {

// Applies to each owner's search, and these run one after another: three owners may take up to 180
// seconds.
constexpr std::chrono::seconds searchTimeout{60};
constexpr std::chrono::seconds commentTimeout{30};
constexpr qsizetype failureCharacters = 120;

QString ideas(qint64 count)
{
    return text::counted(count, QStringLiteral("new idea"), QStringLiteral("new ideas"));
}

} // namespace

IdeaInboxStore::IdeaInboxStore(WibbeltStore& store) : m_store(store)
{
}

IdeaInboxStore::~IdeaInboxStore()
{
    m_stop.request_stop();
}

// Emits only on a real change, so a signal means that syncing() has a new value.
void IdeaInboxStore::setSyncing(bool syncing)
{
    if (syncing == m_syncing)
        return;
    m_syncing = syncing;
    Q_EMIT syncingChanged();
}

QCoro::Task<> IdeaInboxStore::syncIdeaInbox()
{
    if (m_syncing)
        co_return;
    // Set before the first wait, so a second call made meanwhile finds it and returns at once.
    setSyncing(true);
    QPointer self(this);
    try {
        QCoro::Task<> syncing = sync();
        co_await syncing;
    } catch (const Cancelled&) {
        co_return; // the slice is going
    }
    // self is empty if this object was destroyed during the wait; m_syncing must not be touched
    // then.
    if (self)
        setSyncing(false);
}

QCoro::Task<> IdeaInboxStore::sync()
{
    const WibbeltConfig& config = m_store.state().config;
    const QString username = config.githubUsername;
    QStringList owners = config.githubOrgs;
    // With nobody to search for, the sync ends without a message, unlike with a missing gh.
    if (username.isEmpty() && owners.isEmpty())
        co_return;
    const std::optional<QString> gh = GhCommand::ghPath();
    if (!gh) {
        m_store.reportFailure(lcDoorman(), QStringLiteral("Idea inbox: gh CLI not found"));
        co_return;
    }
    if (!username.isEmpty())
        owners.prepend(username);

    QPointer self(this);
    std::vector<IdeaInbox::Issue> found;
    for (const QString& owner : owners) {
        // The job owns copies of the gh path, the owner and the stop token, because it runs on
        // another thread and must not reach into this object.
        const std::function<std::optional<ProcessResult>()> search = [gh = *gh, owner, stop = m_stop.get_token()] {
            return GhCommand::run(gh, IdeaInbox::searchArguments(owner), searchTimeout, {}, stop);
        };
        const std::optional<ProcessResult> result = co_await runOnIoPool(search);
        if (!self)
            co_return;
        if (!result || !result->succeeded()) {
            WibbeltLogger::write(lcDoorman(), QtWarningMsg,
                                 QStringLiteral("IdeaInbox: search failed for ") + owner + QStringLiteral(": ")
                                     + GhCommand::failureDetail(result, failureCharacters));
            // A failed search costs only this owner's ideas; the remaining owners are still
            // searched.
            continue;
        }
        for (IdeaInbox::Issue& issue : IdeaInbox::parseIdeaSearch(result->output))
            found.push_back(std::move(issue));
    }

    std::vector<IdeaInbox::Issue> trusted;
    std::copy_if(found.begin(), found.end(), std::back_inserter(trusted),
                 [&](const IdeaInbox::Issue& issue) { return IdeaInbox::trustedAuthor(issue, username); });
    if (trusted.size() < found.size())
        WibbeltLogger::write(lcDoorman(), QtInfoMsg,
                             QStringLiteral("IdeaInbox: ") + QString::number(found.size() - trusted.size())
                                 + QStringLiteral(" issue(s) by people without a standing in the repository left out"));
    // The callouts may have gone while the search ran: then nothing is stored.
    const CalloutInbox* known = ProjectReadModel::find<CalloutInbox>(m_store);
    if (!known)
        co_return;
    const std::vector<IdeaInbox::Issue> fresh = IdeaInbox::newIdeaIssues(trusted, known->list().finds());
    if (fresh.empty()) {
        m_store.reportStatus(lcDoorman(), QStringLiteral("📮 Idea inbox: nothing new"));
        co_return;
    }

    // Both lists come from the same rows: locals lets ideaFind choose a project by address or
    // name, and paths leads from the chosen display name back to the folder.
    std::vector<IdeaInbox::LocalProject> locals;
    std::vector<std::pair<QString, QString>> paths; // display name, folder
    for (const FolderCache& row : m_store.state().cachedFolders) {
        locals.emplace_back(row.displayName, row.data ? row.data->git.githubUrl : std::nullopt);
        paths.emplace_back(row.displayName, row.path);
    }
    qint64 stored = 0;
    for (const IdeaInbox::Issue& issue : fresh) {
        Find find = IdeaInbox::ideaFind(issue, locals, m_store.now());
        find.type = ZurufType::Idee;
        const QString& related = find.related.front().project;
        // ideaFind names the repository itself when no local project fits, so this search may find
        // nothing; project and assignedBy are then left as they were.
        const auto local = std::find_if(paths.begin(), paths.end(), [&](const auto& p) { return p.first == related; });
        if (local != paths.end()) {
            find.project = local->second;
            find.assignedBy = Find::Assignment::Du;
        }
        // Looked up again for each issue, because a pointer kept from the previous round could be
        // stale after the waits.
        CalloutRequests* callouts = CalloutDoor::requests(m_store);
        if (!callouts)
            co_return;
        QCoro::Task<bool> inserting = callouts->capture().insertCallout(find);
        const bool saved = co_await inserting;
        if (!self)
            co_return;
        if (!saved)
            continue; // not commented: the next sync tries it again
        ++stored;
        const std::function<std::optional<ProcessResult>()> comment = [gh = *gh, url = issue.url,
                                                                       stop = m_stop.get_token()] {
            return GhCommand::run(gh,
                                  {QStringLiteral("issue"), QStringLiteral("comment"), url, QStringLiteral("--body"),
                                   QString::fromUtf8(IdeaInbox::commentBody)},
                                  commentTimeout, {}, stop);
        };
        // The result is not read: the callout is already stored, so a failed comment changes
        // neither the count nor the messages below.
        co_await runOnIoPool(comment);
        if (!self)
            co_return;
    }

    if (CalloutRequests* callouts = CalloutDoor::requests(m_store)) {
        QCoro::Task<> reloading = callouts->capture().reloadAndRemind();
        co_await reloading;
    }
    if (!self)
        co_return;
    // Each new issue was either stored or skipped after a failed save, so the difference is the
    // failures: 5 new and 3 stored leave 2.
    const qint64 failed = qint64(fresh.size()) - stored;
    const QString added = QStringLiteral("Added ") + ideas(stored) + QStringLiteral(" from GitHub");
    // The line starts with what was added; the failed part goes to the log as well.
    if (failed == 0)
        m_store.reportStatus(lcDoorman(), QStringLiteral("📮 ") + added);
    else
        m_store.reportPartlyFailed(lcDoorman(), added + QStringLiteral(" · ") + statusText::notSaved(ideas(failed)),
                                   QStringLiteral("IdeaInbox: ") + statusText::notSavedPhrase(ideas(failed)),
                                   QtCriticalMsg);
    // fresh includes the ideas that could not be saved, and found counts the parsed issues before
    // any were left out for their author's standing.
    WibbeltLogger::write(lcDoorman(), QtInfoMsg,
                         QStringLiteral("IdeaInbox: ") + QString::number(fresh.size())
                             + QStringLiteral(" new idea(s) from ") + QString::number(found.size())
                             + QStringLiteral(" open issues"));
}

} // namespace tavrin
