/*
 * Keeps one sender per project in a map and a guarded pointer to the one on show. Opening finds
 * the project among the cached folders, turns down what its steering row marks as not the user's,
 * then reuses the mapped sender or builds one from folder, steering and repository facts. A
 * sender's closing signal leads back here, where it leaves the map and is deleted later.
 */
#include "Tavrin/Ideas/MirevoSenders.h"

#include "Tavrin/Ideas/MirevoLink.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/IdeaSender.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <algorithm>

namespace tavrin {

namespace {

QString toolRoute()
{
    return MainRoute::of(RouteKind::Tool, enumToString(MainTool::Mirevo));
}

} // namespace

MirevoSenders::MirevoSenders(WibbeltStore& store)
    : m_store(store), m_peers([&store] { return MirevoPeers::live(store); })
{
}

MirevoSenders::~MirevoSenders()
{
    // Another opener may have been provided since, so only this object's own is withdrawn; left in
    // place, the read model would point at a member that is gone.
    if (ProjectReadModel::find<IdeaSender>(m_store) == &m_opener)
        ProjectReadModel::forOwners(m_store).provide<IdeaSender>(nullptr);
}

MirevoSender* MirevoSenders::of(const QUuid& project) const
{
    const auto found = m_senders.find(project);
    return found == m_senders.end() ? nullptr : found->second;
}

void MirevoSenders::open(const QUuid& project)
{
    const auto& folders = m_store.state().cachedFolders;
    const auto row = std::find_if(folders.begin(), folders.end(),
                                  [&](const FolderCache& f) { return f.id == project; });
    if (row == folders.end())
        return;
    std::optional<SteeringItem> steering;
    for (const SteeringItem& item : steeringItems(m_store))
        if (item.id == project)
            steering = item;
    // A project without a steering row passes, and counts as no fork below.
    if (steering && steering->notYours())
        return;
    MirevoSender* sender = of(project);
    const bool fresh = !sender;
    if (fresh) {
        MirevoSender::Project facts;
        facts.id = row->id;
        facts.name = row->displayName;
        facts.path = row->path;
        facts.isFork = steering && steering->isFork;
        if (row->data) {
            facts.landingUrl = row->data->landingUrl;
            if (row->data->rorarodor)
                facts.ideaId = row->data->rorarodor->ideaId;
        }
        // The record's own address wins, even an empty one; else the repository's, when public.
        if (!facts.landingUrl && steering) {
            static const std::vector<InventoryRepo> none;
            const ActivityReading* activity = ProjectReadModel::find<ActivityReading>(m_store);
            facts.landingUrl = MirevoLink::fromInventory(*steering, activity ? activity->githubInventory() : none);
        }
        sender = new MirevoSender(m_store, facts, m_peers(), this);
        m_senders.emplace(project, sender);
        connect(sender, &MirevoSender::closing, this, [this, sender] { closed(sender); });
    }
    // The sender is current and announced before it starts, so a page built on the signal already
    // listens when the work reports. start() runs for a fresh sender only.
    m_current = sender;
    Q_EMIT currentChanged();
    if (fresh)
        sender->start();
    m_store.setMainSelection(toolRoute());
}

void MirevoSenders::closed(MirevoSender* sender)
{
    m_senders.erase(sender->project().id);
    const bool wasCurrent = m_current == sender;
    if (wasCurrent)
        m_current = nullptr;
    sender->deleteLater(); // its work still under way holds a guarded pointer and stops
    if (wasCurrent)
        Q_EMIT currentChanged();
    // The selection moves only when the tool page is on show. The sender can still be read, as
    // deleteLater() waits for the event loop.
    if (m_store.state().mainSelection == toolRoute())
        m_store.selectOnTab(MainRoute::ofProject(sender->project().id), ProjectTab::Overview);
}

} // namespace tavrin
