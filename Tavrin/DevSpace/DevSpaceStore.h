#pragma once

// The store's side of the disk offers: the last offer scan, the disk report with its volume
// levels, and the one removal queue every storage page hands its removals to. GUI thread only;
// scans, rechecks and removals run on the I/O pool, one queue job at a time.
//
// Other features reach it as store.slice<DevSpaceStore>(): they queue with enqueue() (a
// FreeWork of an offer, a project's leftovers or a developer item), read freeQueue() and its
// jobsChanged(), and may hand over the folder guide's rule (setTrashable) and the disk map's
// project sizes (setProjectSizes).

#include "Tavrin/DevSpace/DiskCandidates.h"
#include "Tavrin/DevSpace/DiskOffer.h"
#include "Tavrin/DevSpace/DiskWatch.h"
#include "Tavrin/DevSpace/FreeQueue.h"
#include "Tavrin/DevSpace/FreedTally.h"
#include "Tavrin/DevSpace/OfferRecheck.h"
#include "Tavrin/DevSpace/UseSurvey.h"
#include "Tavrin/ReadModel/HomeVolumeReading.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class WibbeltStore;

class DevSpaceStore final : public QObject, public HomeVolumeReading {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DevSpaceStore)

public:
    explicit DevSpaceStore(WibbeltStore& store, QObject* parent = nullptr);
    // Stops the scan and the removal under way; their outcome is dropped.
    ~DevSpaceStore() override;

    // The store's moment, which the removal's views count from.
    QDateTime now() const;
    const std::vector<DiskOffer>& diskOffers() const { return m_offers; }
    bool offerScanRunning() const { return m_scanning; }
    const std::optional<QDateTime>& offersScannedAt() const { return m_scannedAt; }
    const DiskWatch::Report& diskReport() const { return m_diskReport; }
    // What the e-ink display and the keypad show of the volumes (HomeVolumeReading): the home
    // folder's, read from the file system at each call, and the disk report's worst.
    std::optional<DisplayVolume> homeVolume() const override;
    DisplayStorage storage() const override;
    // The developer space: the last measurement of its items, none before the first.
    const std::optional<DevSpace::Report>& devSpaceReport() const { return m_devSpace; }
    bool devSpaceMeasuring() const { return m_measuring; }
    // Items measured of the items found in the running scan; 0 of 0 while the inventory is read.
    int devSpaceProgress() const { return m_devSpaceProgress; }
    int devSpaceTotal() const { return m_devSpaceTotal; }
    FreeQueue& freeQueue() { return m_queue; }
    const FreeQueue& freeQueue() const { return m_queue; }
    // What the queue freed since the start of the local day (the tally, FreedTally).
    FreeQueue::Freed freedToday() const;
    // From now on the day's tally is kept in `defaults` and taken from it: a restart on the same
    // day keeps what was freed. Without it the tally lasts this run.
    void keepFreedTally(Defaults defaults);

    // Replaces the offer list (the automation bridge's seeded offers).
    void setDiskOffers(std::vector<DiskOffer> offers);
    // One offer scan at a time; a second call while one runs changes nothing.
    QCoro::Task<> scanOffers();
    // Measures the developer space's items; a second call while one runs changes nothing.
    QCoro::Task<> scanDevSpace();
    // The volumes of the watch folders and the home folder.
    QCoro::Task<> checkDisk();
    // The resting projects a check measures for build leftovers, largest first.
    std::vector<DiskCandidates::Candidate> diskCandidates() const;
    bool leftoversMeasuring() const { return m_leftoversMeasuring; }
    // Candidates measured so far of the candidates the running leftover measurement measures;
    // 0 of 0 while none runs.
    int diskProgress() const { return m_diskProgress; }
    int diskTotal() const { return m_diskTotal; }
    // Measures the leftovers of the first candidates into the disk report; a second call
    // while one runs changes nothing. A removal that finished meanwhile keeps its entry.
    QCoro::Task<> measureLeftovers();
    // Forgets the measured leftovers, as of `at`: a check found space enough and measured none.
    void dropLeftovers(const QDateTime& at);
    // The volumes a disk check read: every reader of the report (the tray panel's level among
    // them) sees them at once; the projects and when they were measured stay.
    void takeVolumes(std::vector<DiskWatch::Volume> volumes);
    void enqueue(const std::vector<FreeWork>& works);

    // The folder guide's rule for folder offers; without it folder offers are kept.
    void setTrashable(std::function<bool(const QString& folder, const QStringList& projects)> trashable);
    // Project sizes the disk map measured; projects without one are measured by the scan. Where
    // a leftover list stands, a project that grew into a candidate is measured into it at once.
    void setProjectSizes(QHash<QString, qint64> sizes);

Q_SIGNALS:
    // diskOffers(), offerScanRunning() or offersScannedAt() changed.
    void offersChanged();
    void diskReportChanged();
    // leftoversMeasuring(), diskProgress() or diskTotal() changed.
    void leftoversProgressChanged();
    // devSpaceReport(), devSpaceMeasuring() or the scan's progress changed.
    void devSpaceChanged();

private:
    void fillPanelReading();
    struct Measured {
        std::vector<DiskWatch::ProjectSpace> projects;
        std::vector<DiskWatch::Volume> volumes;
    };
    // The first candidates a measurement takes, at most as many as one measures.
    std::vector<DiskCandidates::Candidate> firstCandidates() const;
    // The first candidates the standing leftover list has not measured.
    std::vector<DiskCandidates::Candidate> addedCandidates() const;
    // Measures the candidates' leftovers and the volumes, counting the progress; none when cancelled.
    QCoro::Task<std::optional<Measured>> measureCandidates(std::vector<DiskCandidates::Candidate> candidates);
    // Measures the added candidates into the standing list until none is left; false when cancelled.
    QCoro::Task<bool> measureAddedCandidates();
    // The leftover measurement of candidates the disk map's sizes added to a standing list.
    QCoro::Task<> measureAdded();
    void setLeftoversMeasuring(bool measuring);
    // A removal of leftovers that ended since `started` is newer than a measurement begun then.
    void keepRemovalsSince(std::vector<DiskWatch::ProjectSpace>& measured, const QDateTime& started) const;
    QCoro::Task<FreeState> perform(FreeWork work);
    QCoro::Task<FreeState> performOffer(DiskOffer offer, std::shared_ptr<const UseSurvey> survey);
    QCoro::Task<FreeState> performLeftovers(DiskWatch::ProjectSpace project, std::shared_ptr<const UseSurvey> survey);
    QCoro::Task<FreeState> performDev(FreeWork::Dev dev, std::shared_ptr<const UseSurvey> survey);
    // The look over /proc of the batch the work belongs to: the queue's open works share one
    // while it serves them, and a new one is made for what it does not.
    std::shared_ptr<const UseSurvey> surveyFor(const FreeWork& work);
    // Drops the item at PATH from the last measurement: it is no longer on the disk.
    void forgetItem(const QString& path);
    std::vector<DevSpace::Project> devProjects() const;
    void finished(const FreeJob& job);
    OfferRecheck::Context recheckContext() const;
    QSet<QString> openSessions() const;
    QStringList watchFolderPaths() const;
    QStringList volumePaths() const;

    WibbeltStore& m_store;
    FreeQueue m_queue;
    FreedTally m_tally;
    std::vector<DiskOffer> m_offers;
    bool m_scanning = false;
    std::optional<QDateTime> m_scannedAt;
    DiskWatch::Report m_diskReport;
    std::optional<DevSpace::Report> m_devSpace;
    bool m_measuring = false;
    int m_devSpaceProgress = 0;
    int m_devSpaceTotal = 0;
    bool m_leftoversMeasuring = false;
    int m_diskProgress = 0;
    int m_diskTotal = 0;
    // The candidates the standing leftover list measured; none while no list stands.
    std::optional<QSet<QString>> m_measuredCandidates;
    QHash<QString, qint64> m_projectSizes;
    std::function<bool(const QString&, const QStringList&)> m_trashable;
    std::shared_ptr<const UseSurvey> m_survey;
    std::stop_source m_stop;
};

} // namespace tavrin
