#include "Tavrin/DevSpace/DevSpaceStore.h"

#include "Tavrin/DevSpace/BuildLeftovers.h"
#include "Tavrin/DevSpace/DevSpaceInventory.h"
#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/DevSpaceOwnership.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/OfferRemoval.h"
#include "Tavrin/DevSpace/OfferScan.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/UsageStore.h"
#include "common/Cancelled.h"
#include "common/Locations.h"
#include "common/RunOnIoPool.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

namespace tavrin {

namespace {

const QString storeGone = QStringLiteral("Tavrin quit");

// Offers whose latest job freed them stay hidden from a new scan.
bool alreadyFreed(const FreeQueue& queue, const DiskOffer& offer)
{
    const std::optional<FreeState> state = queue.state(offer.id());
    return state && (state->kind == FreeState::Kind::done || state->kind == FreeState::Kind::trashed);
}

FreeState stateOf(const OfferRemoval::Outcome& outcome, bool toTrash)
{
    if (outcome.nothingToFree)
        return FreeState::skipped(QStringLiteral("nothing to free"));
    if (outcome.bytes <= 0)
        return FreeState::skipped(QStringLiteral("nothing was removed"));
    return toTrash ? FreeState::trashed(outcome.bytes) : FreeState::done(outcome.bytes);
}

} // namespace

DevSpaceStore::DevSpaceStore(WibbeltStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    m_queue.setPerform([this](FreeWork work) { return perform(std::move(work)); });
    m_queue.setOnFinish([this](const FreeJob& job) { finished(job); });
}

DevSpaceStore::~DevSpaceStore()
{
    m_stop.request_stop();
}

FreeQueue::Freed DevSpaceStore::freedToday() const
{
    const QDateTime startOfDay = QDateTime(QDate::currentDate(), QTime(0, 0));
    return m_queue.freed(startOfDay.toUTC());
}

void DevSpaceStore::setTrashable(std::function<bool(const QString&, const QStringList&)> trashable)
{
    m_trashable = std::move(trashable);
}

void DevSpaceStore::enqueue(const std::vector<FreeWork>& works)
{
    m_queue.enqueue(works);
}

void DevSpaceStore::setDiskOffers(std::vector<DiskOffer> offers)
{
    if (offers == m_offers)
        return;
    m_offers = std::move(offers);
    Q_EMIT offersChanged();
}

QSet<QString> DevSpaceStore::openSessions() const
{
    QSet<QString> folders;
    if (const auto* usage = m_store.findSlice<UsageStore>())
        for (const ClaudeSession& session : usage->state().claudeSessions)
            if (!session.cwd.isEmpty())
                folders.insert(session.cwd);
    return folders;
}

QStringList DevSpaceStore::watchFolderPaths() const
{
    QStringList paths;
    for (const WatchFolder& folder : m_store.state().config.watchedFolders)
        paths.append(folder.path);
    return paths;
}

OfferRecheck::Context DevSpaceStore::recheckContext() const
{
    QStringList projects = watchFolderPaths();
    for (const FolderCache& folder : m_store.state().cachedFolders)
        projects.append(folder.path);
    return {openSessions(), projects, QDateTime::currentDateTimeUtc(), locations::homeDir(), m_trashable};
}

QCoro::Task<> DevSpaceStore::scanOffers()
{
    if (m_scanning)
        co_return;
    QPointer self(this);
    m_scanning = true;
    Q_EMIT offersChanged();
    OfferScan::ScanInput input{watchFolderPaths(), openSessions(), {}};
    for (const FolderCache& folder : m_store.state().cachedFolders) {
        ProjectOffers::ProjectInput project{folder.path, folder.displayName, std::nullopt, false, false, std::nullopt};
        if (m_projectSizes.contains(folder.path))
            project.size = m_projectSizes.value(folder.path);
        input.projects.push_back(project);
    }
    auto job = [input = std::move(input), stop = m_stop.get_token(), home = locations::homeDir()]() mutable {
        QStringList unmeasured;
        for (const ProjectOffers::ProjectInput& project : input.projects)
            if (!project.size)
                unmeasured.append(project.path);
        const QHash<QString, qint64> sizes = DiskUsage::sizes(unmeasured, stop);
        for (ProjectOffers::ProjectInput& project : input.projects)
            if (!project.size && sizes.contains(project.path))
                project.size = sizes.value(project.path);
        return OfferScan::scan(input, QDateTime::currentDateTimeUtc(), home, stop);
    };
    std::vector<DiskOffer> found;
    try {
        found = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return;
    } catch (const std::exception& error) {
        if (self) {
            m_scanning = false;
            Q_EMIT offersChanged();
            m_store.reportFailure(lcDevSpace(), QString::fromUtf8(error.what()));
        }
        co_return;
    }
    if (!self)
        co_return;
    std::erase_if(found, [this](const DiskOffer& offer) { return alreadyFreed(m_queue, offer); });
    m_offers = std::move(found);
    m_scanning = false;
    m_scannedAt = QDateTime::currentDateTimeUtc();
    Q_EMIT offersChanged();
}

QCoro::Task<> DevSpaceStore::checkDisk()
{
    QPointer self(this);
    QStringList paths = watchFolderPaths();
    paths.append(locations::homeDir());
    auto job = [paths] { return DiskWatch::volumes(paths); };
    std::vector<DiskWatch::Volume> volumes = co_await runOnIoPool(std::move(job));
    if (!self)
        co_return;
    DiskWatch::Report report{std::move(volumes), m_diskReport.projects, QDateTime::currentDateTimeUtc()};
    if (report.volumes == m_diskReport.volumes && report.projects == m_diskReport.projects)
        co_return;
    m_diskReport = std::move(report);
    Q_EMIT diskReportChanged();
}

QCoro::Task<FreeState> DevSpaceStore::perform(FreeWork work)
{
    if (const auto* offer = std::get_if<DiskOffer>(&work.what))
        co_return co_await performOffer(*offer);
    if (const auto* project = std::get_if<DiskWatch::ProjectSpace>(&work.what))
        co_return co_await performLeftovers(*project);
    co_return co_await performDev(std::get<FreeWork::Dev>(work.what));
}

std::vector<DevSpace::Project> DevSpaceStore::devProjects() const
{
    std::vector<DevSpace::Project> projects;
    for (const FolderCache& folder : m_store.state().cachedFolders)
        projects.push_back({folder.path, folder.displayName, folder.enabled && !folder.retireSuggested(), {}, {}});
    return projects;
}

QCoro::Task<> DevSpaceStore::scanDevSpace()
{
    if (m_measuring)
        co_return;
    QPointer self(this);
    m_measuring = true;
    Q_EMIT devSpaceChanged();
    auto job = [projects = devProjects(), stop = m_stop.get_token(), home = locations::homeDir()]() mutable {
        for (DevSpace::Project& project : projects)
            project.ecosystems = DevSpaceOwnership::ecosystems(project.path);
        return DevSpaceInventory::scan(projects, QDateTime::currentDateTimeUtc(), home, stop);
    };
    std::optional<DevSpace::Report> report;
    try {
        report = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return;
    }
    if (!self)
        co_return;
    m_devSpace = std::move(report);
    m_measuring = false;
    Q_EMIT devSpaceChanged();
}

// The item is inventoried afresh and re-checked against the tier it was chosen under; the
// bytes are those of the last measurement.
QCoro::Task<FreeState> DevSpaceStore::performDev(FreeWork::Dev dev)
{
    QPointer self(this);
    auto job = [dev, projects = devProjects(), home = locations::homeDir(),
                stop = m_stop.get_token()]() mutable -> std::variant<QString, qint64> {
        for (DevSpace::Project& project : projects)
            project.ecosystems = DevSpaceOwnership::ecosystems(project.path);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const std::vector<DevSpace::Item> items = DevSpaceInventory::inventory(projects, now, home, stop);
        const auto fresh = std::find_if(items.begin(), items.end(),
                                        [&dev](const DevSpace::Item& item) { return item.path == dev.item.path; });
        if (fresh == items.end())
            return QStringLiteral("no longer there");
        DevSpace::Item item = *fresh;
        item.bytes = dev.item.bytes;
        if (!DevSpace::stillAllowed(item, dev.chosen, now))
            return item.status.label();
        return DevSpaceInventory::remove(item, dev.chosen == DevSpace::Tier::inGebrauch, home);
    };
    std::variant<QString, qint64> result;
    try {
        result = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return FreeState::skipped(storeGone);
    }
    if (!self)
        co_return FreeState::skipped(storeGone);
    if (const auto* reason = std::get_if<QString>(&result))
        co_return FreeState::skipped(*reason);
    const qint64 freed = std::get<qint64>(result);
    co_return freed > 0 ? FreeState::done(freed) : FreeState::skipped(QStringLiteral("nothing was removed"));
}

QCoro::Task<FreeState> DevSpaceStore::performOffer(DiskOffer offer)
{
    QPointer self(this);
    if (offer.blocked)
        co_return FreeState::skipped(*offer.blocked);
    auto job = [offer, context = recheckContext(),
                stop = m_stop.get_token()]() -> std::variant<QString, OfferRemoval::Outcome> {
        if (const std::optional<QString> reason = OfferRecheck::recheck(offer, context, stop))
            return *reason;
        return OfferRemoval::remove(offer, context.home, stop);
    };
    std::variant<QString, OfferRemoval::Outcome> result;
    try {
        result = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return FreeState::skipped(storeGone);
    } catch (const std::exception& error) {
        co_return FreeState::skipped(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return FreeState::skipped(storeGone);
    if (const auto* reason = std::get_if<QString>(&result))
        co_return FreeState::skipped(*reason);
    co_return stateOf(std::get<OfferRemoval::Outcome>(result), offer.goesToTrash());
}

QCoro::Task<FreeState> DevSpaceStore::performLeftovers(DiskWatch::ProjectSpace project)
{
    QPointer self(this);
    auto job = [project, stop = m_stop.get_token()] {
        return BuildLeftovers::removeLeftovers(project.leftovers, project.path, stop);
    };
    qint64 freed = 0;
    try {
        freed = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return FreeState::skipped(storeGone);
    }
    if (!self)
        co_return FreeState::skipped(storeGone);
    co_return freed > 0 ? FreeState::done(freed) : FreeState::skipped(QStringLiteral("nothing was removed"));
}

void DevSpaceStore::finished(const FreeJob& job)
{
    const bool gone = job.state.kind == FreeState::Kind::done || job.state.kind == FreeState::Kind::trashed;
    if (const auto* offer = std::get_if<DiskOffer>(&job.work.what); offer && gone) {
        const QString id = offer->id();
        if (std::erase_if(m_offers, [&id](const DiskOffer& shown) { return shown.id() == id; }) > 0)
            Q_EMIT offersChanged();
    }
    checkDisk(); // detached: it reads the volumes again after a removal
}

} // namespace tavrin
