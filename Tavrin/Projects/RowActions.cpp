/*
 * Carries out what a click or menu entry in the project table asks for. Rows arrive as text, and
 * the handlers look them up again at the moment of the click through steeringItem(), project() or
 * repo(), so a row that has gone in the meantime makes the action do nothing. The work then goes
 * to a request object reached through the store, to the desktop, or to a hook given by the owner.
 * Menu entries come from menuFor() and return through perform(), which picks the handler for their
 * payload.
 */
#include "Tavrin/Projects/RowActions.h"

#include "Tavrin/Doorman/RunningRequests.h"
#include "Tavrin/Lifecycle/LifecycleDoor.h"
#include "Tavrin/Lifecycle/LifecycleRequests.h"
#include "Tavrin/Projects/RepoWebAddress.h"
#include "Tavrin/Projects/RowMenu.h"
#include "Tavrin/Projects/RowPayload.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Steering/SteeringDoor.h"
#include "Tavrin/Steering/SteeringRequests.h"
#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {
namespace {

// A hook that was not set turns its action into a no-op.
template <typename Hook, typename... Args>
void call(const Hook& hook, const Args&... args)
{
    if (hook)
        hook(args...);
}

} // namespace

// The store is held, not owned, and must outlive this object; the lookups and hooks are taken
// over.
RowActions::RowActions(WibbeltStore& store, Rows rows, RowHooks hooks)
    : m_store(store), m_rows(std::move(rows)), m_hooks(std::move(hooks))
{
}

std::vector<RowMenuEntry> RowActions::menuFor(const QString& idPayload) const
{
    // No item means no menu: an unreadable id and a project without a steering item both give an
    // empty list.
    const auto item = steeringItem(idPayload);
    if (!item)
        return {};
    const RunningReading* work = ProjectReadModel::find<RunningReading>(m_store);
    // Gives the reference below an absent snapshot to bind to when there is no RunningReading, so
    // the menu is still built, with nothing shown as running.
    static const std::optional<Abraeumer::Snapshot> nothingRuns;
    const std::optional<Abraeumer::Snapshot>& running = work ? work->running() : nothingRuns;
    // The lookup is optional; without it the menu is built with no cost providers.
    const QStringList costs = m_rows.costProviders ? m_rows.costProviders(item->path) : QStringList();
    return RowMenu::entries({*item, steeringNow(m_store), running, costs});
}

void RowActions::perform(const RowMenuEntry& entry)
{
    using Action = RowMenuEntry::Action;
    // The payload's meaning depends on the action: a path for StopRunning and ShowCosts, a verdict
    // payload for DecideVerdict, and a project id for the others that use it.
    switch (entry.action) {
    case Action::None:
        return;
    case Action::AcceptProposal:
        return acceptProposal(entry.payload);
    case Action::DecideVerdict:
        return decideVerdict(entry.payload);
    case Action::SetGoal:
        return setGoal(entry.payload);
    case Action::StopRunning:
        return stopRunning(entry.payload);
    case Action::ShowCosts:
        return showCosts(entry.payload);
    case Action::UndoDecision:
        return undoDecision(entry.payload);
    case Action::DeleteProject:
        return deleteProject(entry.payload);
    }
}

std::optional<SteeringItem> RowActions::steeringItem(const QString& idPayload) const
{
    // Parsed first, so that text which is no id never reaches the search.
    const auto id = RowPayload::id(idPayload);
    if (!id)
        return std::nullopt;
    const auto& items = steeringItems(m_store);
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const SteeringItem& item) { return item.id == *id; });
    if (found == items.end())
        return std::nullopt;
    // Returns a copy, which callers may move from or keep without touching the reading's list.
    return *found;
}

void RowActions::acceptProposal(const QString& idPayload)
{
    SteeringRequests* steering = SteeringDoor::requests(m_store);
    // The item is looked up only if there are steering requests to receive it. It is moved into a
    // list of one, as acceptProposals takes several.
    if (auto item = steering ? steeringItem(idPayload) : std::nullopt)
        steering->acceptProposals({std::move(*item)}); // runs on by itself
}

void RowActions::decideVerdict(const QString& verdictPayload)
{
    const auto parsed = RowPayload::verdict(verdictPayload);
    if (!parsed)
        return;
    SteeringRequests* steering = SteeringDoor::requests(m_store);
    // The payload holds an id and a verdict. The id is turned back into text because
    // steeringItem() does its own parsing.
    auto item = steering ? steeringItem(RowPayload::ofId(parsed->first)) : std::nullopt;
    if (!item)
        return;
    const auto verdict = parsed->second;
    // A target goes along with a Merge alone, taken from the item's proposal. It has to be read
    // before the call below moves the item away.
    std::optional<QString> target = verdict == PortfolioDecision::Verdict::Merge ? item->proposal.mergeInto
                                                                                 : std::nullopt;
    steering->choose(std::move(*item), verdict, std::move(target)); // runs on by itself
}

void RowActions::setGoal(const QString& idPayload)
{
    // The hook gets the id of the item found, not the raw payload.
    if (const auto item = steeringItem(idPayload))
        call(m_hooks.showGoals, item->id);
}

void RowActions::stopRunning(const QString& path)
{
    RunningRequests* work = RunningRequests::of(m_store);
    // This payload is a folder path and is not checked against the rows; an empty one is ignored,
    // so it never reaches stopAll.
    if (work && !path.isEmpty())
        work->stopAll(path); // reports on the status line
}

void RowActions::showCosts(const QString& path)
{
    if (!path.isEmpty())
        call(m_hooks.showCosts, path);
}

void RowActions::undoDecision(const QString& idPayload)
{
    SteeringRequests* steering = SteeringDoor::requests(m_store);
    if (const auto item = steering ? steeringItem(idPayload) : std::nullopt)
        steering->undoDecision(item->id);
}

void RowActions::deleteProject(const QString& idPayload)
{
    // Goes through project() instead of steeringItem(), so deleting does not depend on a steering
    // item. The hook takes it from there; nothing is deleted in this method.
    if (const auto found = project(idPayload))
        call(m_hooks.deleteProject, found->id);
}

std::optional<PriorityProject> RowActions::project(const QString& identifier) const
{
    const auto id = RowPayload::id(identifier);
    // Without a local lookup no row can be resolved, and the handlers built on this method do
    // nothing.
    if (!id || !m_rows.local)
        return std::nullopt;
    // The lookup is given the text made from the parsed id, and its answer counts only if it
    // carries that same id. A lookup that answers with another row therefore cannot redirect an
    // action.
    auto found = m_rows.local(RowPayload::ofId(*id));
    if (!found || found->id != *id)
        return std::nullopt;
    return found;
}

std::optional<GitHubRepo> RowActions::repo(const QString& identifier) const
{
    if (identifier.isEmpty() || !m_rows.remote)
        return std::nullopt;
    auto found = m_rows.remote(identifier);
    // The remote counterpart of the id check in project(): an answer for "Owner/Repo" is refused
    // when "owner/repo" was asked for.
    if (!found || found->slug != identifier) // exactly: no case folding
        return std::nullopt;
    return found;
}

void RowActions::nameClicked(const QString& identifier)
{
    // Hands on the id of the project found, not the clicked text.
    if (const auto found = project(identifier))
        call(m_hooks.showProject, found->id);
}

void RowActions::commitClicked(const QString& identifier)
{
    const auto found = project(identifier);
    if (!found)
        return;
    // The page is absent if the remote names no GitHub repository or the head hash is missing or
    // malformed; the click then has no effect.
    if (const auto page = RepoWebAddress::commit(found->githubUrl, found->headSha))
        m_store.desktop().openAddress(*page);
}

void RowActions::openFinder(const QString& identifier)
{
    if (const auto found = project(identifier))
        m_store.desktop().openFolder(found->path);
}

void RowActions::openTerminal(const QString& identifier)
{
    if (const auto found = project(identifier))
        call(m_hooks.openTerminal, found->path);
}

void RowActions::openVSCode(const QString& identifier)
{
    if (const auto found = project(identifier))
        call(m_hooks.openEditor, found->path);
}

void RowActions::openGitHub(const QString& identifier)
{
    const auto found = project(identifier);
    if (!found)
        return;
    // Opens the page built from the slug, not the stored githubUrl itself.
    if (const auto page = RepoWebAddress::repository(found->githubUrl))
        m_store.desktop().openAddress(*page);
}

void RowActions::toggleRetire(const QString& identifier)
{
    // Both the row and the lifecycle requests must be there; otherwise the click is dropped.
    if (const auto found = project(identifier))
        if (LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store))
            lifecycle->toggleRetired(found->id); // runs on by itself
}

void RowActions::checkboxToggled(const QString& identifier)
{
    // Flips this one project's tick, and the selection itself stays with the store's folders.
    if (const auto found = project(identifier))
        m_store.folders().toggleSelection(found->id);
}

void RowActions::remoteOpen(const QString& identifier)
{
    const auto found = repo(identifier);
    if (!found)
        return;
    // Only a web page: the inventory's address text is GitHub's, but nothing else opens.
    const QUrl page(found->url, QUrl::StrictMode);
    if (page.isValid() && (page.scheme() == u"https"_qs || page.scheme() == u"http"_qs) && !page.host().isEmpty()
        && page.userInfo().isEmpty())
        m_store.desktop().openAddress(page);
}

void RowActions::remoteClone(const QString& identifier)
{
    // Cloning is asked for by slug and starts from here directly, without a hook in between.
    if (const auto found = repo(identifier))
        if (LifecycleRequests* lifecycle = LifecycleDoor::requests(m_store))
            lifecycle->cloneRemote(found->slug);
}

void RowActions::remoteArchive(const QString& identifier)
{
    // Archiving and deleting a repository stop at a hook, which receives the whole repository,
    // enough to word a confirmation with its slug and name.
    if (const auto found = repo(identifier))
        call(m_hooks.remoteArchive, *found);
}

void RowActions::remoteDelete(const QString& identifier)
{
    if (const auto found = repo(identifier))
        call(m_hooks.remoteDelete, *found);
}

} // namespace tavrin
