/*
 * Measures the volumes, hands their figures to the developer space and alerts when one is
 * critically full. check() goes in stages: volumes on the I/O pool, leftovers if needed, then
 * maybeAlert(). The object may be destroyed while a stage is awaited, so a QPointer is tested
 * before its members are used again. setOn() and addFreed() also change the volume list and emit
 * changed().
 */
#include "Tavrin/Disk/VolumeWatch.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Disk/DiskLog.h"
#include "Tavrin/Platform/NotificationCenter.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {
namespace {

// The volumes a check looks at: the watch folders' and the home folder's.
std::vector<DiskWatch::Volume> watchedVolumes(const std::vector<DiskVolume>& volumes)
{
    std::vector<DiskWatch::Volume> watched;
    watched.reserve(volumes.size());
    for (const DiskVolume& volume : volumes)
        watched.push_back(volume.watched());
    return watched;
}

// The home folder is added at the end, so there is a path to measure even without watch folders.
QStringList checkedPaths(const WibbeltConfig& config)
{
    QStringList paths;
    for (const WatchFolder& folder : config.watchedFolders)
        paths << folder.path;
    paths << locations::homeDir();
    return paths;
}

} // namespace

VolumeWatch::VolumeWatch(WibbeltStore& store, DevSpaceStore& devSpace, Clock now, AdviceBytes adviceBytes,
                         QObject* parent)
    : QObject(parent),
      m_store(store),
      m_devSpace(devSpace),
      m_now(std::move(now)),
      m_adviceBytes(std::move(adviceBytes)),
      m_source(&diskVolumes::of)
{
}

void VolumeWatch::installNotifications(NotificationCenter& notifications)
{
    m_notifications = &notifications;
}

QCoro::Task<> VolumeWatch::check(bool force, bool andDevSpace)
{
    // Nothing is awaited between this test and setting m_measuring, so two calls on one thread
    // cannot both get past it.
    if ((!m_store.state().config.diskWatchEnabled && !force) || m_measuring)
        co_return;
    QPointer self(this);
    m_measuring = true;
    Q_EMIT changed();
    // The job takes copies of the paths and the source because it runs on a pool thread, where it
    // must not reach into the config or this object.
    auto job = [paths = checkedPaths(m_store.state().config), source = m_source] { return source(paths); };
    auto volumes = co_await runOnIoPool(std::move(job));
    if (!self)
        co_return;
    m_volumes = std::move(volumes);
    m_measuredAt = m_now();
    m_devSpace.takeVolumes(watchedVolumes(m_volumes));
    // Leftovers are measured when forced, or when space runs short and the last leftover
    // measurement is empty or six hours old. With space enough a list that old is dropped, not
    // measured again; a younger one (the user's own "measure" an hour ago) still holds and stays
    // on the pages and in the advice.
    const DiskWatch::Report& report = m_devSpace.diskReport();
    // Projects measured 5 hours ago (18000 seconds) are recent; a report without projects is not,
    // whatever its age.
    const bool recent = !report.projects.empty() && report.measuredAt.secsTo(m_now()) < 21600;
    const bool enough = diskVolumes::level(m_volumes) == DiskLevel::ok;
    if (force || (!enough && !recent)) {
        co_await m_devSpace.measureLeftovers();
        if (!self)
            co_return;
        if (andDevSpace)
            m_devSpace.scanDevSpace(); // detached: the developer space reports its own progress
    } else if (enough && !recent) {
        m_devSpace.dropLeftovers(m_now());
    }
    // Cleared before the alert, so that waiting for the notification neither holds up the next
    // check nor shows as measuring.
    m_measuring = false;
    Q_EMIT changed();
    co_await maybeAlert();
}

diskText::DiskAlertOffer VolumeWatch::alertOffer(const QDateTime& at) const
{
    const DiskWatch::Report& report = m_devSpace.diskReport();
    diskText::DiskAlertOffer offer{.leftoverBytes = report.reclaimable(), .adviceBytes = m_adviceBytes(at)};
    // The first project with leftovers in the report's order is named; nothing is sorted here.
    // Leftovers of 0, 30 and 50 bytes name the second.
    for (const DiskWatch::ProjectSpace& project : report.projects)
        if (project.leftoverBytes() > 0) {
            offer.topProject = project.name;
            break;
        }
    return offer;
}

QCoro::Task<> VolumeWatch::maybeAlert()
{
    const WibbeltConfig& config = m_store.state().config;
    if (!config.diskWatchEnabled || diskVolumes::level(m_volumes) != DiskLevel::kritisch || !m_notifications)
        co_return;
    const auto worst = diskVolumes::worst(m_volumes);
    if (!worst)
        co_return;
    const QDateTime at = m_now();
    // 19 hours since the last alert (68400 seconds) is too soon; exactly 20 hours lets the next
    // one through.
    if (config.lastDiskAlertDate && config.lastDiskAlertDate->secsTo(at) < 72000)
        co_return;
    QPointer self(this);
    const auto posted = co_await m_notifications->posted(diskText::diskAlert(worst->name, worst->free, alertOffer(at)));
    if (!self)
        co_return;
    if (!posted) {
        WibbeltLogger::write(lcDisk(), QtInfoMsg,
                             QStringLiteral("Storage watch: no notification (") + posted.error() + u')');
        co_return;
    }
    // The date is stored after a successful post alone, so a failed one leaves the next check free
    // to try again.
    m_store.changeConfig([at](WibbeltConfig& edited) { edited.lastDiskAlertDate = at; });
    if (const auto saved = m_store.saveConfig(); !saved)
        m_store.reportFailure(lcDisk(), saved.error());
}

void VolumeWatch::setOn(bool on)
{
    m_store.changeConfig([on](WibbeltConfig& config) { config.diskWatchEnabled = on; });
    if (const auto saved = m_store.saveConfig(); !saved)
        m_store.reportFailure(lcDisk(), saved.error());
    if (!on) {
        m_volumes.clear();
        m_measuredAt.reset();
        m_devSpace.takeVolumes({});
        Q_EMIT changed();
        return;
    }
    // An unforced check reads the switch, so the config has to be changed first. The task is not
    // awaited; changed() reports its progress.
    check(false, true);
}

void VolumeWatch::addFreed(const FreeWork& work, qint64 freed)
{
    // The volume the removal lay on: the one mounted deepest above its path. An offer's path is
    // its key without the kind.
    const QString path = std::holds_alternative<DiskOffer>(work.what) ? std::get<DiskOffer>(work.what).key : work.key();
    DiskVolume* holder = nullptr;
    for (DiskVolume& volume : m_volumes) {
        const QString& mount = volume.mountPoint;
        // The added slash keeps "/Volumes/Data2/x" from counting as below "/Volumes/Data". The
        // root needs its own case, as "//" would match no ordinary path.
        const bool below = mount == u'/' || path == mount || path.startsWith(mount + u'/');
        if (below && (!holder || mount.size() > holder->mountPoint.size()))
            holder = &volume;
    }
    if (!holder || freed < 1)
        return;
    // Capped at the total: 90 free of 100 with 20 freed gives 100, until the next check measures
    // again.
    holder->free = std::min(holder->total, holder->free + freed);
    m_devSpace.takeVolumes(watchedVolumes(m_volumes));
    Q_EMIT changed();
}

} // namespace tavrin
