#pragma once

// The store's side of the disk: the disk map (measured in the background, its previous
// report kept for growth, both cached between launches), the children and facts of folders
// the user looks into, the storage advice's extras (swap, left-behind automation browsers, the
// Trash), the disk watch over the volumes with its low-disk notification, and the memory
// pressure. It owns four parts, each a class of its own: the folders the user looks into
// (lookups()), the advice's extras (extras()), the disk watch over the volumes (volumeWatch())
// and the memory pressure watch (memory()). GUI thread only; every measurement runs on the I/O
// pool.

#include "Tavrin/Disk/AdviceExtras.h"
#include "Tavrin/Disk/DiskMapReport.h"
#include "Tavrin/Disk/DiskText.h"
#include "Tavrin/Disk/DiskVolume.h"
#include "Tavrin/Disk/FolderLookups.h"
#include "Tavrin/Disk/LocalSnapshots.h"
#include "Tavrin/Disk/MemoryWatch.h"
#include "Tavrin/Disk/StorageAdvice.h"
#include "Tavrin/Disk/StorageArea.h"
#include "Tavrin/Disk/VolumeWatch.h"
#include "common/Result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class DevSpaceStore;
class NotificationCenter;
class WibbeltStore;
struct DiskOffer;

class DiskStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DiskStore)

public:
    using VolumeSource = VolumeWatch::VolumeSource;
    // The disk map's measurement (DiskMap::measure): watch folders, used bytes, the step callback;
    // the slice stamps what it returns.
    using MapMeasure = std::function<DiskMapReport(const QStringList& watchFolders, qint64 volumeUsed,
                                                   const std::function<void(const QString&)>& step)>;

    // Its offers, removals and disk report are `devSpace`'s, which the assembly hands in and which
    // outlives the slice.
    DiskStore(WibbeltStore& store, DevSpaceStore& devSpace);
    ~DiskStore() override;

    // The store's moment, which the disk's views count from.
    QDateTime now() const;
    // The removal queue's slice, which the disk's removals go through.
    DevSpaceStore& devSpace() const { return m_devSpace; }
    // The storage overview rows of the developer space and the disk report.
    std::vector<StorageArea> storageAreas(const QDateTime& now) const;
    // Disk map.
    const std::optional<DiskMapReport>& diskMap() const { return m_diskMap; }
    const std::optional<DiskMapReport>& diskMapPrevious() const { return m_diskMapPrevious; }
    bool diskMapMeasuring() const { return m_diskMapMeasuring; }
    const std::optional<QString>& diskMapStep() const { return m_diskMapStep; }
    const std::optional<QDateTime>& diskMapStartedAt() const { return m_diskMapStartedAt; }
    // The children and facts of the folders the user looks into.
    FolderLookups& lookups() const { return *m_lookups; }
    // The title of an area as the current map sees it.
    QString diskAreaTitle(DiskArea area) const;

    // Advice: swap, the browsers left running, the Trash and the snapshots.
    AdviceExtras& extras() const { return *m_extras; }
    // The recommended clean-up, without what the removal queue freed, holds or runs now.
    std::vector<FreeWork> adviceWorks(const QDateTime& now) const;
    qint64 adviceBytes(const QDateTime& now) const;
    // Queues the recommended clean-up (after the user agreed).
    void freeAdvice(const QDateTime& now);
    // Folders that grew by 500 MB or more since the previous map.
    std::vector<StorageAdvice::Growth> diskGrowth() const;

    // Disk watch: the volumes, their check and the low-disk notification.
    VolumeWatch& volumeWatch() const { return *m_volumeWatch; }
    // A check, the disk map or the developer space is being measured.
    bool storageMeasuring() const;
    QString storageMeasureLine(const QDateTime& now) const;

    // Memory: the pressure watch, which the daily check starts.
    MemoryWatch& memory() const { return *m_memory; }
    // Background work should wait: the maintenance service is on and memory is critical.
    bool systemUnderLoad() const;

    // Reads both cached maps (the start-up step).
    QCoro::Task<> loadCachedMaps();
    // Measures the whole disk; returns at once while a measurement runs.
    QCoro::Task<> measureDiskMap();
    // Starts a measurement when the disk watch is on and the map is missing or older than a day.
    void refreshDiskMapIfStale();

    // The extras read again, then the offers scanned.
    QCoro::Task<> refreshAdviceExtras();

    // Refreshes the advice's extras, then checks the disk, unless a check runs.
    void scheduleDiskCheck();
    // A forced check, the developer space and the disk map, side by side.
    void measureStorage();
    // After the user confirmed: queues the emptying of the Trash when the map could see
    // everything, else opens it in the file manager.
    void emptyTrashConfirmed();
    // Queues a folder of the map for the Trash, when the folder guide still allows it and it
    // still lies inside the home folder; ends when the queue ran the job. The map loses its row.
    // Where it went in the Trash, or why it did not go (also on the status line as a failure).
    QCoro::Task<Result<QString>> trashFolder(DiskMapEntry entry, DiskArea area);
    // Puts what the Trash holds from `path` back there: what trashFolder() moved, or after a
    // restart what the Trash's info files say came from there. Where it stands again, or why not
    // (also on the status line as a failure).
    QCoro::Task<Result<QString>> putBack(QString path);
    // The folders being moved to the Trash now.
    const QSet<QString>& trashing() const { return m_trashing; }
    // Where in the Trash each folder moved there went, by its former path.
    const QHash<QString, QString>& trashed() const { return m_trashed; }
    // The project folders the Trash permission keeps out: the watch folders'.
    QStringList protectedProjects() const;

    // Runs on the I/O pool; the tests hold a measurement at its steps with it.
    void setMapMeasure(MapMeasure measure) { m_mapMeasure = std::move(measure); }

Q_SIGNALS:
    // The maps, or whether one is being measured (its start and its end).
    void mapChanged();
    // The step of a running measurement (what the progress lines show); the maps stay as they were.
    void progressChanged();
    // A folder of the map is being moved to the Trash, went there or came back, or the map was
    // measured again: the folder rows read differently (their children: lookups()).
    void childrenChanged();

private:
    // Takes what the removal queue finished since the last look into the map and the Trash.
    void takeFinishedJobs();
    // Tells on the status line, as a failure, that a folder did not go to the Trash and why.
    void reportNotTrashed(const QString& path, const QString& why);
    void takeFreed(const DiskOffer& offer, qint64 freed, bool toTrash);
    // Writes the map's cache and measures the Trash again, in the background.
    void saveMapAndMeasureTrash();
    void finishMeasuring();

    WibbeltStore& m_store;
    DevSpaceStore& m_devSpace;
    MapMeasure m_mapMeasure;
    std::optional<DiskMapReport> m_diskMap;
    std::optional<DiskMapReport> m_diskMapPrevious;
    bool m_diskMapMeasuring = false;
    std::optional<QString> m_diskMapStep;
    std::optional<QDateTime> m_diskMapStartedAt;
    std::unique_ptr<FolderLookups> m_lookups;
    std::unique_ptr<MemoryWatch> m_memory;
    std::unique_ptr<AdviceExtras> m_extras;
    std::unique_ptr<VolumeWatch> m_volumeWatch;
    QSet<QString> m_trashing;
    QHash<QString, QString> m_trashed;
    QSet<QUuid> m_seenJobs;
};

} // namespace tavrin
