/*
 * Measures the disk map, takes finished removals into it and moves folders to the Trash and back.
 * Slow work runs as coroutines: a job holding its own copies goes to the I/O pool, and its result
 * enters the members after the co_await, once a QPointer has shown that the slice still exists.
 * Removals go through the removal queue, whose jobsChanged signal leads to takeFinishedJobs(), and
 * that updates the map, the remembered Trash places and the cache. The signals tell the views
 * which of these to read again.
 */
#include "Tavrin/Disk/DiskStore.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/DevSpace/TrashFolder.h"
#include "Tavrin/Disk/DiskLog.h"
#include "Tavrin/Disk/DiskMapMeasure.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/FolderGuide.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "common/ProgressRelay.h"
#include "common/RunOnIoPool.h"
#include "common/SpaceWalker.h"
#include "common/WalkMemory.h"
#include "common/WibbeltLogger.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace tavrin {
namespace {

// Serves both the measurement and the Trash permission, so the folders walked as projects and the
// folders kept out of the Trash come from the same setting.
QStringList watchFolderPaths(const WibbeltConfig& config)
{
    QStringList paths;
    for (const WatchFolder& folder : config.watchedFolders)
        paths << folder.path;
    return paths;
}

// The project sizes the map measured, by folder; the first entry of a folder counts.
QHash<QString, qint64> projectSizes(const std::optional<DiskMapReport>& map)
{
    QHash<QString, qint64> sizes;
    // Without a map the hash stays empty. QHash::insert() would replace an earlier value, hence
    // the test before it.
    if (map)
        for (const DiskMapEntry& entry : map->entries(DiskArea::projekte))
            if (!sizes.contains(entry.path))
                sizes.insert(entry.path, entry.bytes);
    return sizes;
}

} // namespace

// The parts get callbacks instead of values, so each call reads the store's clock and the advice
// as they are then. This object owns the parts, so the captured pointer stays valid for as long as
// they live.
DiskStore::DiskStore(WibbeltStore& store, DevSpaceStore& devSpace)
    : m_store(store),
      m_devSpace(devSpace),
      m_mapMeasure(&DiskMap::measure),
      m_lookups(std::make_unique<FolderLookups>(store, [this] { return m_store.now(); })),
      m_memory(std::make_unique<MemoryWatch>()),
      m_extras(std::make_unique<AdviceExtras>(store, [this] { return m_store.now(); })),
      m_volumeWatch(std::make_unique<VolumeWatch>(
          store, m_devSpace, [this] { return m_store.now(); }, [this](const QDateTime& at) { return adviceBytes(at); }))
{
    // Folder offers follow the folder guide; removals the queue finished update the map.
    // The queue's recheck runs it right before the move, so a folder that a link swap took out
    // of the home folder is refused then.
    m_devSpace.setTrashable([](const QString& folder, const QStringList& projects) {
        // Both tests have to pass, the guide's rules and the real location below the home folder.
        const QString home = locations::homeDir();
        return FolderGuide::trashable(folder, projects, home) && TrashFolder::liesInside(folder, home);
    });
    connect(&m_devSpace.freeQueue(), &FreeQueue::jobsChanged, this, &DiskStore::takeFinishedJobs);
    // The leftovers' count is part of what the progress lines show.
    connect(&m_devSpace, &DevSpaceStore::leftoversProgressChanged, this, &DiskStore::progressChanged);
    // The panel's storage line offers what the advice could free.
    ProjectReadModel::forOwners(store).panel().adviceBytes.fill(
        [this](const QDateTime& now) { return adviceBytes(now); },
        [this](QObject* context, const PanelPart<qint64>::Changed& changed) {
            connect(m_extras.get(), &AdviceExtras::changed, context, changed);
        });
}

QDateTime DiskStore::now() const
{
    return m_store.now();
}

DiskStore::~DiskStore()
{
    // The panel holds callbacks that capture this object, so they have to go before it does. The
    // model is looked up rather than taken for granted, and without one there is nothing to clear.
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>())
        model->panel().adviceBytes.clear();
}

std::vector<StorageArea> DiskStore::storageAreas(const QDateTime& at) const
{
    const DiskWatch::Report& report = m_devSpace.diskReport();
    // An invalid time means that no report was measured yet; it goes on as nullopt, so that it is
    // not read as a measured report of zero bytes.
    const std::optional<DiskWatch::Report> diskReport = report.measuredAt.isValid() ? std::optional(report)
                                                                                    : std::nullopt;
    return tavrin::storageAreas::of(m_devSpace.devSpaceReport(), diskReport, at);
}

QString DiskStore::diskAreaTitle(DiskArea area) const
{
    // Without a map the area is titled as if there were no full access.
    return diskArea::title(area, m_diskMap && m_diskMap->fullAccess);
}

std::vector<FreeWork> DiskStore::adviceWorks(const QDateTime& at) const
{
    std::vector<FreeWork> works = StorageAdvice::recommended(
        m_devSpace.devSpaceReport(), m_devSpace.diskReport().projects, m_devSpace.diskOffers(), at);
    const FreeQueue& queue = m_devSpace.freeQueue();
    // A work the queue does not know stays in the advice, and so does one it skipped or cancelled,
    // which can be queued again. Waiting, running, done and trashed works drop out. With works of
    // 2, 3 and 5 GB, of which the second is running and the third was skipped, adviceBytes() gives
    // 7 GB.
    std::erase_if(works, [&queue](const FreeWork& work) {
        const std::optional<FreeState> state = queue.state(work.key());
        return state && state->kind != FreeState::Kind::skipped && state->kind != FreeState::Kind::cancelled;
    });
    return works;
}

qint64 DiskStore::adviceBytes(const QDateTime& at) const
{
    qint64 total = 0;
    for (const FreeWork& work : adviceWorks(at))
        total += work.bytes();
    return total;
}

void DiskStore::freeAdvice(const QDateTime& at)
{
    // The list is built afresh, so a work the queue took on since the advice was shown is not
    // handed over again.
    m_devSpace.enqueue(adviceWorks(at));
}

std::vector<StorageAdvice::Growth> DiskStore::diskGrowth() const
{
    // Growth needs two maps to compare; until both exist there is none to tell.
    if (!m_diskMapPrevious || !m_diskMap)
        return {};
    return StorageAdvice::growth(*m_diskMapPrevious, *m_diskMap, 500'000'000);
}

QString DiskStore::storageMeasureLine(const QDateTime& at) const
{
    diskText::MeasureState state;
    // The leftovers' scan counts as part of the disk check, since both share one piece of the
    // line.
    state.diskMeasuring = m_volumeWatch->measuring() || m_devSpace.leftoversMeasuring();
    state.diskProgress = m_devSpace.diskProgress();
    state.diskTotal = m_devSpace.diskTotal();
    state.mapMeasuring = m_diskMapMeasuring;
    state.mapStep = m_diskMapStep;
    state.mapStartedAt = m_diskMapStartedAt;
    if (m_volumeWatch->measuredAt())
        state.measured.push_back(*m_volumeWatch->measuredAt());
    // The map's time goes in twice: among all the times, from which the newest is picked, and on
    // its own, so that the line can name the map's age when it differs.
    if (m_diskMap) {
        state.measured.push_back(m_diskMap->measuredAt);
        state.mapMeasured = m_diskMap->measuredAt;
    }
    if (const auto& devSpace = m_devSpace.devSpaceReport())
        state.measured.push_back(devSpace->measuredAt);
    state.devSpaceMeasuring = m_devSpace.devSpaceMeasuring();
    state.devSpaceProgress = m_devSpace.devSpaceProgress();
    state.devSpaceTotal = m_devSpace.devSpaceTotal();
    return diskText::storageMeasureLine(state, at);
}

bool DiskStore::storageMeasuring() const
{
    // These are the same four conditions that make storageMeasureLine() say it is measuring, so
    // the flag and the line agree. A new kind of measurement has to be added to both.
    return m_volumeWatch->measuring() || m_devSpace.leftoversMeasuring() || m_diskMapMeasuring
        || m_devSpace.devSpaceMeasuring();
}

bool DiskStore::systemUnderLoad() const
{
    // Only the highest level holds work back; knapp does not.
    return m_store.state().config.maintenance.enabled && m_memory->level() == DiskLevel::kritisch;
}

QCoro::Task<> DiskStore::loadCachedMaps()
{
    QPointer self(this);
    // The flag picks the file: false for the current map, true for the previous one. The job
    // captures nothing, so it can finish even if the slice is gone.
    auto read = [] { return std::pair(diskMapCache::load(false), diskMapCache::load(true)); };
    auto [current, previous] = co_await runOnIoPool(std::move(read));
    if (!self)
        co_return;
    // A measurement that ended meanwhile is newer than the cache.
    if (!m_diskMap)
        m_diskMap = std::move(current);
    if (!m_diskMapPrevious)
        m_diskMapPrevious = std::move(previous);
    // The sizes come from the map now held, be it the cached one or one measured meanwhile.
    m_devSpace.setProjectSizes(projectSizes(m_diskMap));
    Q_EMIT mapChanged();
}

// Goes through four stages: the walk on the I/O pool, taking the report into the maps, writing the
// cache, and scanning the offers. The measuring flag covers all four, so both ways out with the
// slice still alive have to pass through finishMeasuring(); otherwise no later measurement would
// start.
QCoro::Task<> DiskStore::measureDiskMap()
{
    if (m_diskMapMeasuring)
        co_return;
    QPointer self(this);
    // Set before the first co_await. Nothing can run between the test above and this line, so two
    // callers cannot both get past it.
    m_diskMapMeasuring = true;
    m_diskMapStartedAt = m_store.now();
    Q_EMIT mapChanged();
    Q_EMIT progressChanged();

    // What the start volume holds: the fullest volume the watch measured, else the home
    // folder's volume, read with the walks.
    std::optional<qint64> used;
    // A volume of 500 GB with 120 GB free counts as 380 GB used.
    if (const auto worst = diskVolumes::worst(m_volumeWatch->volumes()))
        used = worst->total - worst->free;
    const ProgressRelay<QString> step(this, [this](const QString& text) {
        m_diskMapStep = text;
        Q_EMIT progressChanged();
    });
    // The folders, the figure and the measuring function are copied in here, on the store's
    // thread, so the job reads no member of the slice while it runs on the pool.
    auto job = [folders = watchFolderPaths(m_store.state().config), used, step, measure = m_mapMeasure] {
        qint64 volumeUsed = used.value_or(0);
        // The fallback asks the file system, so it belongs in the job and not on the GUI thread.
        // If it finds no volume either, the used bytes stay 0.
        if (!used)
            if (const auto home = diskVolumes::worst(diskVolumes::of({locations::homeDir()})))
                volumeUsed = home->total - home->free;
        return measure(folders, volumeUsed, step);
    };
    DiskMapReport report = co_await runOnIoPool(std::move(job));
    if (!self)
        co_return;
    // Stamped as the walk ends, on the store's clock, which the I/O pool does not read.
    report.measuredAt = m_store.now();
    // A walk that found nothing in these three areas counts as failed, whatever the other areas
    // say. Maps, cache and project sizes are left alone then, so an empty report cannot displace a
    // good one.
    const qint64 found = report.bytes(DiskArea::projekte) + report.bytes(DiskArea::werkzeuge)
        + report.bytes(DiskArea::sonstiges);
    if (found <= 0) {
        WibbeltLogger::write(lcDisk(), QtCriticalMsg,
                             QStringLiteral("Disk map: measurement without a result — the last map stays"));
        finishMeasuring();
        co_return;
    }
    // In seconds and up to the end of the walk, without the saving and the offers: 90500 ms become
    // 90.5.
    if (m_diskMapStartedAt)
        report.duration = double(m_diskMapStartedAt->msecsTo(m_store.now())) / 1000.0;
    // The current map becomes the previous one only if it is at least 21600 seconds, six hours,
    // older than the new report. With maps from 08:00 and 10:00, the 08:00 map is replaced without
    // moving up; a third at 16:00 moves the 10:00 map up. Measuring again after a few minutes
    // therefore does not shrink the span that diskGrowth() compares.
    std::optional<DiskMapReport> candidate = m_diskMapPrevious;
    if (m_diskMap && m_diskMap->measuredAt.secsTo(report.measuredAt) >= 21600)
        candidate = m_diskMap;
    // Has to be worked out before the assignment below, which makes both sides equal. It also
    // decides whether the previous map's cache is written again.
    const bool previousMoves = candidate && candidate != m_diskMapPrevious;
    if (previousMoves)
        m_diskMapPrevious = candidate;
    m_diskMap = report;
    // The children looked up so far were listed for the old map.
    m_lookups->forgetChildren();
    // The job writes copies, so a removal that changes m_diskMap meanwhile does not disturb the
    // writing.
    auto save = [report, previous = previousMoves ? candidate : std::nullopt] {
        if (previous)
            diskMapCache::save(*previous, true);
        diskMapCache::save(report, false);
    };
    co_await runOnIoPool(std::move(save));
    if (!self)
        co_return;
    QStringList parts;
    for (const DiskArea area : report.areas())
        parts << diskArea::toString(area) + u'=' + QString::number(report.bytes(area));
    WibbeltLogger::write(lcDisk(), QtInfoMsg,
                         QStringLiteral("Disk map: ") + parts.join(u' ') + QStringLiteral(", full access ")
                             + (report.fullAccess ? QStringLiteral("true") : QStringLiteral("false")));
    Q_EMIT childrenChanged();
    // The offers are scanned with the sizes just measured, before the measurement counts as done.
    m_devSpace.setProjectSizes(projectSizes(m_diskMap));
    // This text has to equal the last entry of diskText::measureSteps(), which turns it into an
    // index; refreshAdviceExtras() compares against it too.
    m_diskMapStep = QStringLiteral("Offers");
    Q_EMIT mapChanged();
    Q_EMIT progressChanged();
    co_await m_devSpace.scanOffers();
    if (!self)
        co_return;
    finishMeasuring();
}

void DiskStore::finishMeasuring()
{
    // Flag, step and start are cleared together before the signals, so a listener never sees a
    // finished measurement that still has a step.
    m_diskMapMeasuring = false;
    m_diskMapStep.reset();
    m_diskMapStartedAt.reset();
    Q_EMIT mapChanged();
    Q_EMIT progressChanged();
}

void DiskStore::refreshDiskMapIfStale()
{
    if (!m_store.state().config.diskWatchEnabled || m_diskMapMeasuring)
        return;
    // A map exactly 86400 seconds old still counts as fresh; one second more starts a measurement.
    if (m_diskMap && m_diskMap->measuredAt.secsTo(m_store.now()) <= 86400)
        return;
    // The returned task is dropped on purpose: the coroutine runs on by itself and checks for the
    // slice after each wait.
    measureDiskMap();
}

QCoro::Task<> DiskStore::refreshAdviceExtras()
{
    QPointer self(this);
    co_await m_extras->refresh();
    if (!self)
        co_return;
    co_await m_devSpace.scanOffers();
    // While a map is being measured the step belongs to that measurement, and finishMeasuring()
    // clears it.
    if (self && !m_diskMapMeasuring && m_diskMapStep == QStringLiteral("Offers")) {
        m_diskMapStep.reset();
        Q_EMIT progressChanged();
    }
}

void DiskStore::scheduleDiskCheck()
{
    if (m_volumeWatch->measuring())
        return;
    // The pointer is a parameter and not a capture, because parameters are copied into the
    // coroutine's frame, while captures would die with the lambda at the end of this statement.
    // The first part runs at once, so the pointer is still valid there; after the wait it is
    // tested.
    [](QPointer<DiskStore> self) -> QCoro::Task<> {
        co_await self->refreshAdviceExtras();
        if (self)
            co_await self->m_volumeWatch->check(false, true);
    }(QPointer(this));
}

void DiskStore::measureStorage()
{
    // The user asked to measure again: every folder is listed afresh, so that a file rewritten in
    // place (which leaves its folder's times as they were) counts as it now is.
    WalkMemory::forgetShared();
    // Side by side, their walks at normal priority until all three have ended.
    auto waits = std::make_unique<SpaceWalker::UserWaits>();
    QCoro::Task<> disk = m_volumeWatch->check(true);
    QCoro::Task<> devSpace = m_devSpace.scanDevSpace();
    QCoro::Task<> map = measureDiskMap();
    // The three tasks began to run when they were created, so awaiting them in turn only gathers
    // their ends. The waits object moves into the coroutine's frame, although its parameter has no
    // name, and lasts until the third task has ended; as a local it would go when this method
    // returns.
    [](std::unique_ptr<SpaceWalker::UserWaits>, QCoro::Task<> disk, QCoro::Task<> devSpace,
       QCoro::Task<> map) -> QCoro::Task<> {
        co_await disk;
        co_await devSpace;
        co_await map;
    }(std::move(waits), std::move(disk), std::move(devSpace), std::move(map));
}

void DiskStore::emptyTrashConfirmed()
{
    // Full access is known only from a map, so without one the file manager opens instead.
    if (m_diskMap && m_diskMap->fullAccess) {
        // Through the removal queue, like every removal: it shows there with what it freed.
        m_devSpace.enqueue({FreeWork::disk(
            DiskOffer::trashOffer(TrashFolder::forHome(locations::homeDir()).root(), m_extras->trashBytes()))});
        return;
    }
    m_store.desktop().openFolder(TrashFolder::forHome(locations::homeDir()).filesFolder());
}

QStringList DiskStore::protectedProjects() const
{
    return watchFolderPaths(m_store.state().config);
}

// Takes its arguments by value, since they have to last across the waits. It refuses first, then
// queues the move and waits; the bookkeeping itself is done by takeFinishedJobs(), which the same
// queue signal calls.
QCoro::Task<Result<QString>> DiskStore::trashFolder(DiskMapEntry entry, DiskArea area)
{
    const QString home = locations::homeDir();
    std::optional<QString> refused;
    if (area != DiskArea::sonstiges)
        refused = QStringLiteral("only a folder of the Other area goes to the Trash from here");
    else if (!TrashFolder::liesInside(entry.path, home))
        refused = QStringLiteral("it no longer lies inside the home folder");
    else if (!FolderGuide::trashable(entry.path, protectedProjects(), home))
        refused = QStringLiteral("Tavrin does not touch this folder");
    else if (m_trashing.contains(entry.path))
        refused = QStringLiteral("it is being moved already");
    if (refused) {
        reportNotTrashed(entry.path, *refused);
        co_return Result<QString>::failure(*refused);
    }
    const DiskOffer offer = DiskOffer::folderOffer(entry.path, entry.bytes, diskArea::toString(area));
    // Marked before the job is queued, because takeFinishedJobs() takes the mark away once the job
    // ends. Set afterwards, it could outlast a job that ended at once.
    m_trashing.insert(entry.path);
    Q_EMIT childrenChanged();
    QPointer self(this);
    // The queue belongs to the developer space's slice, so it is watched separately from this
    // object.
    QPointer<FreeQueue> queue(&m_devSpace.freeQueue());
    m_devSpace.enqueue({FreeWork::disk(offer)});
    // The queue may run other removals first; this one ends when its job has a final state.
    while (self && queue && queue->state(offer.id()).value_or(FreeState::waiting()).open())
        co_await qCoro(queue.data(), &FreeQueue::jobsChanged);
    // Either object may have gone during the wait, and the state can be read only with both.
    if (!self || !queue)
        co_return Result<QString>::failure(QStringLiteral("Tavrin quit"));
    // The constructor connected takeFinishedJobs() before this wait connected itself, and slots
    // run in the order of connection, so m_trashed is already filled here. The path is empty if
    // the Trash had no entry for the folder.
    const std::optional<FreeState> state = queue->state(offer.id());
    if (state && state->kind == FreeState::Kind::trashed)
        co_return Result<QString>::success(m_trashed.value(entry.path));
    if (state && state->kind == FreeState::Kind::skipped)
        co_return Result<QString>::failure(state->reason);
    co_return Result<QString>::failure(state ? state->name() : QStringLiteral("cancelled"));
}

void DiskStore::reportNotTrashed(const QString& path, const QString& why)
{
    m_store.reportFailure(
        lcDisk(), QStringLiteral("“") + path.section(u'/', -1) + QStringLiteral("” not moved to the Trash: ") + why);
}

// Runs on every change of the queue and goes through all its jobs. m_seenJobs makes each finished
// job count once; without it the same bytes would come off the map at every signal.
void DiskStore::takeFinishedJobs()
{
    bool finished = false;
    bool failed = false;
    for (const FreeJob& job : m_devSpace.freeQueue().jobs()) {
        if (job.state.open() || m_seenJobs.contains(job.id))
            continue;
        m_seenJobs.insert(job.id);
        finished = true;
        // Only a job that is done gives space back to the volume; one that went to the Trash still
        // takes up its bytes there.
        if (job.state.kind == FreeState::Kind::done)
            m_volumeWatch->addFreed(job.work, job.state.bytes);
        const auto* offer = std::get_if<DiskOffer>(&job.work.what);
        if (!offer) {
            // Build leftovers and developer-space items: what went comes off the row holding it.
            if (job.state.kind == FreeState::Kind::done && job.state.bytes > 0 && m_diskMap
                && m_diskMap->takeFreedBelow(job.work.key(), job.state.bytes)) {
                saveMapAndMeasureTrash();
                Q_EMIT mapChanged();
            }
            continue;
        }
        // Lifted for every final state, also skipped and cancelled, so that the folder can be
        // tried again.
        m_trashing.remove(offer->key);
        if (job.state.kind == FreeState::Kind::skipped) {
            // A skipped folder is told on the status line, and that failure keeps the summary
            // below from covering it. Other skipped offers do not hold the summary back.
            if (offer->kind == DiskOffer::Kind::folder) {
                reportNotTrashed(offer->key, job.state.reason);
                failed = true;
            }
            Q_EMIT childrenChanged();
            continue;
        }
        // A cancelled job changes no sizes.
        if (job.state.kind == FreeState::Kind::done || job.state.kind == FreeState::Kind::trashed)
            takeFreed(*offer, job.state.bytes, job.state.kind == FreeState::Kind::trashed);
    }
    // Once the queue has run dry, the status line sums up the day, unless it tells a failure.
    if (finished && !failed && m_devSpace.freeQueue().open().empty())
        m_store.reportStatus(lcDisk(),
                             QStringLiteral("Freeing up done · ") + diskText::bytes(m_devSpace.freedToday().bytes)
                                 + QStringLiteral(" freed today"));
}

void DiskStore::takeFreed(const DiskOffer& offer, qint64 freed, bool toTrash)
{
    WibbeltLogger::write(lcDisk(), QtInfoMsg,
                         QStringLiteral("Disk map: %1 removed, %2 bytes").arg(offer.id()).arg(freed));
    if (m_diskMap) {
        // A folder of 2 GB that went to the Trash comes off its own row with 2 GB and is added to
        // the Trash with the same 2 GB.
        m_diskMap->takeFreed(offer.area, offer.key, offer.kind == DiskOffer::Kind::buildFiles, freed);
        // Moved, not freed: the bytes show as the Trash's at once, before it is measured again.
        if (toTrash) {
            m_diskMap->addToTrash(TrashFolder::forHome(locations::homeDir()).root(), freed);
            m_extras->addToTrash(freed);
        }
    }
    if (offer.kind == DiskOffer::Kind::folder) {
        const QString home = locations::homeDir();
        // The Trash may store a folder under another name, so its place is looked up by the former
        // path and kept for putBack().
        if (const std::optional<QString> where = TrashFolder::forHome(home).entryFor(offer.key))
            m_trashed.insert(offer.key, *where);
    }
    saveMapAndMeasureTrash();
    Q_EMIT mapChanged();
    Q_EMIT childrenChanged();
}

void DiskStore::saveMapAndMeasureTrash()
{
    // Pointer and map are parameters, so both live in the coroutine's frame, and the map is a copy
    // of this moment. The job does not need the slice, so the cache is written even if the slice
    // goes away meanwhile.
    [](QPointer<DiskStore> self, std::optional<DiskMapReport> map) -> QCoro::Task<> {
        auto job = [map = std::move(map)] {
            if (map)
                diskMapCache::save(*map, false);
            return TrashFolder::forHome(locations::homeDir()).bytes();
        };
        const qint64 bytes = co_await runOnIoPool(std::move(job));
        // The measured figure replaces the estimate that takeFreed() added.
        if (self)
            self->m_extras->setTrashBytes(bytes);
    }(QPointer(this), m_diskMap);
}

// The entry this session moved, else the newest the Trash's info files say came from there: a
// move of an earlier session, or of another program, is put back all the same.
QCoro::Task<Result<QString>> DiskStore::putBack(QString path)
{
    QPointer self(this);
    auto job = [path, moved = m_trashed.value(path)]() -> Result<QString> {
        const TrashFolder trash = TrashFolder::forHome(locations::homeDir());
        // exists() follows links, so a link whose target is gone would read as missing;
        // isSymLink() finds it all the same. A remembered entry that has left the Trash falls back
        // to the lookup by path.
        const std::optional<QString> entry = !moved.isEmpty()
                && (QFileInfo::exists(moved) || QFileInfo(moved).isSymLink())
            ? std::optional(moved)
            : trash.entryFor(path);
        if (!entry)
            return Result<QString>::failure(QStringLiteral("The Trash holds nothing from ") + path);
        return trash.putBack(*entry);
    };
    Result<QString> back = co_await runOnIoPool(std::move(job));
    // The move has already happened or failed by now, so its result is returned even without the
    // slice.
    if (!self)
        co_return back;
    if (!back) {
        m_store.reportFailure(lcDisk(), back.error());
        co_return back;
    }
    // Forgotten once the folder is back, so that trashed() does not name a place that is empty
    // now.
    m_trashed.remove(path);
    m_store.reportStatus(lcDisk(), QStringLiteral("Put “") + path.section(u'/', -1) + QStringLiteral("” back"));
    saveMapAndMeasureTrash();
    Q_EMIT childrenChanged();
    co_return back;
}

} // namespace tavrin
