/*
 * Feeds the storage pages, the panel and the display from three lists: a disk report of volumes
 * and build leftovers, a list of disk offers, and a developer-space inventory. Scans and removals
 * share one pattern: a coroutine copies what it needs from the store's state, runs the slow work
 * as a job on the IO pool, and then checks a QPointer before it touches members again. Removals
 * enter through enqueue() and come back through perform(), which hands each kind of work to its
 * own coroutine, and finished(), which updates the tally and the offers. A removal can end while a
 * measurement is still running, so results are merged with the current state and not simply
 * written over it. The stop source requested in the destructor ends jobs early.
 */
#include "Tavrin/DevSpace/DevSpaceStore.h"

#include "Tavrin/DevSpace/BuildLeftovers.h"
#include "Tavrin/DevSpace/DevSpaceInventory.h"
#include "Tavrin/DevSpace/DevSpaceLog.h"
#include "Tavrin/DevSpace/DevSpaceOwnership.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/DiskWatch.h"
#include "Tavrin/DevSpace/OfferRemoval.h"
#include "Tavrin/DevSpace/OfferScan.h"
#include "Tavrin/DevSpace/ProjectRest.h"
#include "Tavrin/ReadModel/ActivityReading.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/Locations.h"
#include "common/ProgressRelay.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace tavrin {

namespace {

// The switch has no default, so a compiler can warn when a level is added. The return after it
// covers a value outside the enumerators.
PanelLevel panelLevel(DiskWatch::Level level)
{
    switch (level) {
    case DiskWatch::Level::ok:
        return PanelLevel::ok;
    case DiskWatch::Level::knapp:
        return PanelLevel::tight;
    case DiskWatch::Level::kritisch:
        return PanelLevel::critical;
    }
    return PanelLevel::ok;
}

// The skip reason when the pool job was cancelled or the store was gone by the time the job came
// back.
const QString storeGone = QStringLiteral("Tavrin quit");
// What a removal says of an item the fresh inventory no longer has.
const QString notThere = QStringLiteral("no longer there");

// Offers whose latest job freed them stay hidden from a new scan.
bool alreadyFreed(const FreeQueue& queue, const DiskOffer& offer)
{
    // No state means that the queue knows no job for this id. A skipped job does not hide its
    // offer, so the next scan can show it again.
    const std::optional<FreeState> state = queue.state(offer.id());
    return state && (state->kind == FreeState::Kind::done || state->kind == FreeState::Kind::trashed);
}

// What a removal that freed nothing tells the user, by the offer's kind.
QString notRemoved(DiskOffer::Kind kind)
{
    // The texts for apps and the Trash send the user to the file manager. Every other kind points
    // to the log.
    switch (kind) {
    case DiskOffer::Kind::app:
        return QStringLiteral("it could not be moved, move it to the Trash in your file manager");
    case DiskOffer::Kind::emptyTrash:
        return QStringLiteral("it could not be emptied, empty it in your file manager");
    default:
        return QStringLiteral("not removed \u2014 see the log");
    }
}

// The folders a removal checks for processes using them right before they go.
QStringList checkedFolders(const FreeWork& work)
{
    // The same list serves twice in surveyFor(): to ask whether the present survey covers the
    // work, and to build a new one. Build files are checked by each leftover's path, other offers
    // by their key.
    QStringList folders;
    const auto addLeftovers = [&folders](const std::vector<DiskWatch::Leftover>& leftovers) {
        for (const DiskWatch::Leftover& leftover : leftovers)
            folders.append(leftover.path);
    };
    if (const auto* offer = std::get_if<DiskOffer>(&work.what)) {
        if (offer->kind == DiskOffer::Kind::buildFiles)
            addLeftovers(offer->leftovers);
        else
            folders.append(offer->key);
    } else if (const auto* project = std::get_if<DiskWatch::ProjectSpace>(&work.what)) {
        addLeftovers(project->leftovers);
    } else if (const auto* dev = std::get_if<FreeWork::Dev>(&work.what)) {
        folders.append(dev->item.path);
    }
    return folders;
}

// What stayed of a removal, said as the reason of its skip.
QString leftText(qint64 freed, const QString& left)
{
    // With 500 bytes freed and "in use" left over, the text is "not all removed: in use". With 0
    // bytes freed it is just "in use".
    return freed > 0 ? QStringLiteral("not all removed: ") + left : left;
}

// The order of the tests matters: text about something left wins over the byte count. An outcome
// with 1000 bytes freed and something left is therefore skipped, not done, and finished() neither
// tallies it nor takes its offer off the list.
FreeState stateOf(const OfferRemoval::Outcome& outcome, const DiskOffer& offer)
{
    if (outcome.nothingToFree)
        return FreeState::skipped(QStringLiteral("nothing to free"));
    if (!outcome.left.isEmpty())
        return FreeState::skipped(leftText(outcome.bytes, outcome.left));
    if (outcome.bytes <= 0)
        return FreeState::skipped(notRemoved(offer.kind));
    return offer.goesToTrash() ? FreeState::trashed(outcome.bytes) : FreeState::done(outcome.bytes);
}

} // namespace

// The queue's clock holds a reference to the store, not a copy, so the store must outlive this
// object.
DevSpaceStore::DevSpaceStore(WibbeltStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_queue([&store] { return store.now(); })
{
    // Both callbacks are set before the constructor ends, so that no work can be enqueued without
    // them.
    m_queue.setPerform([this](FreeWork work) { return perform(std::move(work)); });
    m_queue.setOnFinish([this](const FreeJob& job) { finished(job); });
    // The e-ink display shows the home folder's free space, read at each push; the keypad's keys
    // the worst volume.
    ProjectReadModel::forOwners(store).provide<HomeVolumeReading>(this);
    fillPanelReading();
}

// Asks the disk at each call, on the caller's thread, and does not use the disk report. The result
// is empty when no volume is found for the home folder.
std::optional<DisplayVolume> DevSpaceStore::homeVolume() const
{
    const std::vector<DiskWatch::Volume> volumes = DiskWatch::volumes({locations::homeDir()});
    if (volumes.empty())
        return std::nullopt;
    return DisplayVolume{volumes.front().name, volumes.front().free, volumes.front().total};
}

DisplayStorage DevSpaceStore::storage() const
{
    // Two tests are needed because takeVolumes() fills the volumes without setting a measuring
    // time. Only when both are missing is nothing known yet.
    if (!m_diskReport.measuredAt.isValid() && m_diskReport.volumes.empty())
        return {};
    const std::optional<DiskWatch::Volume> worst = m_diskReport.worst();
    // The leading true says that there is a reading, even if it holds no worst volume, as after a
    // measurement that found none.
    return {true, worst ? std::optional(DisplayVolume{worst->name, worst->free, worst->total}) : std::nullopt};
}

// The panel's storage line and gauge read the disk report; its removal line the queue.
void DevSpaceStore::fillPanelReading()
{
    // Each part gets two functions: one that computes the value on demand and one that connects a
    // listener to the signal announcing a change. Both capture this, which is why the destructor
    // clears the parts.
    PanelReading& panel = ProjectReadModel::forOwners(m_store).panel();
    panel.storage.fill(
        [this](const QDateTime&) {
            PanelStorage storage;
            // Without volumes the level keeps its default, so that an empty report is not taken
            // for a measured one.
            if (!m_diskReport.volumes.empty())
                storage.level = panelLevel(m_diskReport.level());
            if (const std::optional<DiskWatch::Volume> worst = m_diskReport.worst())
                storage.worst = PanelVolume{worst->name, worst->free, worst->total, panelLevel(worst->level())};
            storage.reclaimable = m_diskReport.reclaimable();
            return storage;
        },
        [this](QObject* context, const PanelPart<PanelStorage>::Changed& changed) {
            connect(this, &DevSpaceStore::diskReportChanged, context, changed);
        });
    // The count is read from the queue at each call, so no copy of it has to be kept in step.
    panel.openRemovals.fill([this](const QDateTime&) { return qsizetype(m_queue.open().size()); },
                            [this](QObject* context, const PanelPart<qsizetype>::Changed& changed) {
                                connect(&m_queue, &FreeQueue::jobsChanged, context, changed);
                            });
}

QDateTime DevSpaceStore::now() const
{
    return m_store.now();
}

DevSpaceStore::~DevSpaceStore()
{
    // Jobs still on the pool hold tokens of this source. They either stop early or end as
    // Cancelled, and their coroutines then return without touching this object.
    m_stop.request_stop();
    if (ProjectReadModel* model = m_store.findSlice<ProjectReadModel>()) {
        // Another object may have been provided as the home volume reading since the constructor
        // ran. It is withdrawn only if it is still this one.
        if (ProjectReadModel::find<HomeVolumeReading>(m_store) == this)
            model->provide<HomeVolumeReading>(nullptr);
        model->panel().storage.clear();
        model->panel().openRemovals.clear();
    }
}

FreeQueue::Freed DevSpaceStore::freedToday() const
{
    // The day is the local one, as in finished(), where the bytes are added. A UTC date on either
    // side would put removals near midnight on the wrong day.
    return m_tally.on(m_store.now().toLocalTime().date());
}

void DevSpaceStore::keepFreedTally(Defaults defaults)
{
    m_tally = FreedTally(std::move(defaults));
}

void DevSpaceStore::setTrashable(std::function<bool(const QString&, const QStringList&)> trashable)
{
    // The function is copied into each recheck context and travels with it into a pool job, so
    // what it captures must be usable away from this object's thread.
    m_trashable = std::move(trashable);
}

void DevSpaceStore::dropLeftovers(const QDateTime& at)
{
    // Reset even when there are no projects to clear. Without the set, addedCandidates() returns
    // nothing, and a running measureAddedCandidates() sees that the list was dropped and does not
    // fill it again.
    m_measuredCandidates.reset();
    if (m_diskReport.projects.empty())
        return;
    m_diskReport.projects.clear();
    m_diskReport.measuredAt = at;
    Q_EMIT diskReportChanged();
}

void DevSpaceStore::takeVolumes(std::vector<DiskWatch::Volume> volumes)
{
    // Equal volumes raise no signal, so a repeated reading does not redraw the listeners. The
    // report's measuring time stays as it was in either case.
    if (volumes == m_diskReport.volumes)
        return;
    m_diskReport.volumes = std::move(volumes);
    Q_EMIT diskReportChanged();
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
    return sessionFolders(m_store);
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
    // Both the watched folders and the cached folders count as projects here. The survey is not
    // set; performOffer() adds it before the job starts.
    QStringList projects = watchFolderPaths();
    for (const FolderCache& folder : m_store.state().cachedFolders)
        projects.append(folder.path);
    return {openSessions(), projects, m_store.now(), locations::homeDir(), m_trashable};
}

QCoro::Task<> DevSpaceStore::scanOffers()
{
    // One scan at a time: a second call while one is running returns at once and does not queue
    // another.
    if (m_scanning)
        co_return;
    QPointer self(this);
    m_scanning = true;
    Q_EMIT offersChanged();
    // Everything the job needs is gathered here, because the store's state must not be read from
    // the pool thread.
    OfferScan::ScanInput input{watchFolderPaths(), openSessions(), {}};
    const QDateTime now = m_store.now();
    for (const FolderCache& folder : m_store.state().cachedFolders)
        input.projects.push_back(DiskCandidates::projectInput(
            folder, DiskCandidates::rowOf(steeringItems(m_store), folder.path), m_projectSizes, now));
    auto job = [input = std::move(input), now, stop = m_stop.get_token(), home = locations::homeDir()]() mutable {
        // Only projects without a known size are measured, since reading a folder tree is slow.
        // With sizes known for two of five projects, three paths go to DiskUsage. A project it
        // returns no size for stays without one.
        QStringList unmeasured;
        for (const ProjectOffers::ProjectInput& project : input.projects)
            if (!project.size)
                unmeasured.append(project.path);
        const QHash<QString, qint64> sizes = DiskUsage::sizes(unmeasured, stop);
        for (ProjectOffers::ProjectInput& project : input.projects)
            if (!project.size && sizes.contains(project.path))
                project.size = sizes.value(project.path);
        return OfferScan::scan(input, now, home, stop);
    };
    std::vector<DiskOffer> found;
    try {
        found = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        // The scanning flag is left alone here: the stop comes from the destructor, so the members
        // may be gone already.
        co_return;
    } catch (const std::exception& error) {
        if (self) {
            // The flag must drop on a failure too, or the guard at the top would refuse every
            // later scan. The earlier offers stay in the list.
            m_scanning = false;
            Q_EMIT offersChanged();
            m_store.reportFailure(lcDevSpace(), QString::fromUtf8(error.what()));
        }
        co_return;
    }
    if (!self)
        co_return;
    // A removal may have finished while the scan was running, after the scan had already seen its
    // files. The queue is asked now, so that such an offer does not come back.
    std::erase_if(found, [this](const DiskOffer& offer) { return alreadyFreed(m_queue, offer); });
    // The predicate limits this to jobs for offers. Skipped leftovers and developer-space items
    // are dealt with by their own scans.
    m_queue.forgetSkipped(now, [](const FreeWork& work) { return std::holds_alternative<DiskOffer>(work.what); });
    m_offers = std::move(found);
    m_scanning = false;
    m_scannedAt = m_store.now();
    Q_EMIT offersChanged();
}

QStringList DevSpaceStore::volumePaths() const
{
    // A list without any watched folder still holds the home folder, so there is at least one path
    // to ask about.
    QStringList paths = watchFolderPaths();
    paths.append(locations::homeDir());
    return paths;
}

QCoro::Task<> DevSpaceStore::checkDisk()
{
    QPointer self(this);
    auto job = [paths = volumePaths()] { return DiskWatch::volumes(paths); };
    std::vector<DiskWatch::Volume> volumes = co_await runOnIoPool(std::move(job));
    if (!self)
        co_return;
    // The projects are copied after the wait, not before it, so that leftovers measured or removed
    // meanwhile are kept.
    DiskWatch::Report report{std::move(volumes), m_diskReport.projects, m_store.now()};
    // An unchanged reading leaves the report as it is, its measuring time included, and raises no
    // signal.
    if (report.volumes == m_diskReport.volumes && report.projects == m_diskReport.projects)
        co_return;
    m_diskReport = std::move(report);
    Q_EMIT diskReportChanged();
}

std::vector<DiskCandidates::Candidate> DevSpaceStore::diskCandidates() const
{
    // Computed afresh at each call from the folders, the steering rows and the last known sizes,
    // so two calls can differ once one of these has changed. performLeftovers() relies on that.
    return DiskCandidates::of(m_store.state().cachedFolders, steeringItems(m_store), m_projectSizes);
}

std::vector<DiskCandidates::Candidate> DevSpaceStore::firstCandidates() const
{
    std::vector<DiskCandidates::Candidate> candidates = diskCandidates();
    // The cut keeps the order DiskCandidates::of gave. With a limit of N and N + 3 candidates, the
    // last three are not measured.
    if (candidates.size() > DiskCandidates::mostMeasured)
        candidates.resize(DiskCandidates::mostMeasured);
    return candidates;
}

std::vector<DiskCandidates::Candidate> DevSpaceStore::addedCandidates() const
{
    std::vector<DiskCandidates::Candidate> added;
    // Before the first full measurement, or after dropLeftovers(), there is no list to add to.
    // That is different from an empty set, against which every candidate would count as added.
    if (!m_measuredCandidates)
        return added;
    for (DiskCandidates::Candidate& candidate : firstCandidates())
        if (!m_measuredCandidates->contains(candidate.path))
            added.push_back(std::move(candidate));
    return added;
}

void DevSpaceStore::setProjectSizes(QHash<QString, qint64> sizes)
{
    m_projectSizes = std::move(sizes);
    // A running measurement takes the added candidates itself before it ends.
    if (!m_leftoversMeasuring && !addedCandidates().empty())
        measureAdded(); // detached: the progress shows its course
}

void DevSpaceStore::setLeftoversMeasuring(bool measuring)
{
    // Called at the start and at the end. The flag falls together with the counters, so progress
    // that arrives late is ignored and cannot bring an old count back.
    m_leftoversMeasuring = measuring;
    m_diskProgress = 0;
    m_diskTotal = 0;
    Q_EMIT diskReportChanged();
    Q_EMIT leftoversProgressChanged();
}

QCoro::Task<std::optional<DevSpaceStore::Measured>>
DevSpaceStore::measureCandidates(std::vector<DiskCandidates::Candidate> candidates)
{
    m_diskProgress = 0;
    m_diskTotal = int(candidates.size());
    Q_EMIT leftoversProgressChanged();
    // The relay is called on the pool thread, while this function changes members and raises a
    // signal for the listeners. It checks the flag because a last report can come after the
    // measurement has ended.
    const ProgressRelay<int> relay(this, [this](const int& done) {
        if (!m_leftoversMeasuring)
            return;
        m_diskProgress = done;
        Q_EMIT leftoversProgressChanged();
    });
    auto job = [candidates = std::move(candidates), paths = volumePaths(), sessions = openSessions(),
                stop = m_stop.get_token(), relay] {
        Measured measured;
        for (const DiskCandidates::Candidate& candidate : candidates) {
            // A stop ends the loop between two projects and leaves a shorter list. Callers check
            // that the store still exists before they use it.
            if (stop.stop_requested())
                break;
            measured.projects.push_back(
                BuildLeftovers::measure(candidate.path, candidate.name, candidate.verdict, stop, sessions));
            // The count is taken after the project was added: after the third of eight candidates
            // it says 3.
            relay(int(measured.projects.size()));
        }
        measured.volumes = DiskWatch::volumes(paths);
        return measured;
    };
    try {
        co_return co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        // An empty result means cancelled, which callers must tell apart from a measurement that
        // found no projects.
        co_return std::nullopt;
    }
}

// Guards against a measurement that read a project before its leftovers were removed. If measuring
// began at 10:00 and a removal ended at 10:02, the entry performLeftovers() wrote into the report
// is kept. If it ended at 9:58, the new measurement stands.
void DevSpaceStore::keepRemovalsSince(std::vector<DiskWatch::ProjectSpace>& measured, const QDateTime& started) const
{
    QSet<QString> removedSince;
    for (const FreeJob& finished : m_queue.jobs())
        if (const auto* project = std::get_if<DiskWatch::ProjectSpace>(&finished.work.what))
            if (finished.finishedAt && *finished.finishedAt >= started)
                removedSince.insert(project->path);
    for (DiskWatch::ProjectSpace& project : measured) {
        if (!removedSince.contains(project.path))
            continue;
        const auto kept = std::find_if(
            m_diskReport.projects.begin(), m_diskReport.projects.end(),
            [&project](const DiskWatch::ProjectSpace& old) { return old.path == project.path; });
        // If the report has no entry for the project, there is nothing newer to keep and the
        // measured one stays.
        if (kept != m_diskReport.projects.end())
            project = *kept;
    }
}

QCoro::Task<> DevSpaceStore::measureLeftovers()
{
    if (m_leftoversMeasuring)
        co_return;
    QPointer self(this);
    setLeftoversMeasuring(true);
    // Taken before the first wait. It is both the limit for removals to be kept and the report's
    // measuring time, so the report never claims to be newer than its oldest figure.
    const QDateTime started = m_store.now();
    const std::vector<DiskCandidates::Candidate> candidates = firstCandidates();
    std::optional<Measured> measured = co_await measureCandidates(candidates);
    if (!self || !measured)
        co_return;
    // Must run before the report is replaced below, because it copies entries out of the old one.
    keepRemovalsSince(measured->projects, started);
    m_queue.forgetSkipped(
        started, [](const FreeWork& work) { return std::holds_alternative<DiskWatch::ProjectSpace>(work.what); });
    m_diskReport = {std::move(measured->volumes), BuildLeftovers::rank(std::move(measured->projects)), started};
    // Starts an empty set even if one was there. It holds the paths that were asked for, whether
    // or not anything was found in them, so a project without leftovers is not measured again as
    // added.
    m_measuredCandidates.emplace();
    for (const DiskCandidates::Candidate& candidate : candidates)
        m_measuredCandidates->insert(candidate.path);
    Q_EMIT diskReportChanged();
    // The disk map may have brought new sizes meanwhile.
    if (!co_await measureAddedCandidates() || !self)
        co_return;
    setLeftoversMeasuring(false);
}

QCoro::Task<> DevSpaceStore::measureAdded()
{
    QPointer self(this);
    // The flag goes up before the first wait, so another call of setProjectSizes() does not start
    // the same work twice.
    setLeftoversMeasuring(true);
    if (!co_await measureAddedCandidates() || !self)
        co_return;
    setLeftoversMeasuring(false);
}

// A project the last map had below the floor of candidates but the new one above it is measured
// into the standing list, which keeps when it was measured.
QCoro::Task<bool> DevSpaceStore::measureAddedCandidates()
{
    QPointer self(this);
    // The list is computed again after each round, because new sizes may arrive during the wait.
    // It runs dry since each round puts its candidates into the measured set.
    for (std::vector<DiskCandidates::Candidate> added = addedCandidates(); !added.empty(); added = addedCandidates()) {
        const QDateTime started = m_store.now();
        std::optional<Measured> measured = co_await measureCandidates(added);
        if (!self || !measured)
            co_return false;
        if (!m_measuredCandidates)
            break; // a check with space enough dropped the list meanwhile
        keepRemovalsSince(measured->projects, started);
        std::vector<DiskWatch::ProjectSpace> projects = std::move(measured->projects);
        for (const DiskCandidates::Candidate& candidate : added)
            m_measuredCandidates->insert(candidate.path);
        // Fresh entries win over standing ones of the same path. With A and B standing and B and C
        // measured, the result is the new B, C and the old A, which are then ranked together.
        for (const DiskWatch::ProjectSpace& old : m_diskReport.projects)
            if (std::none_of(projects.begin(), projects.end(),
                             [&old](const DiskWatch::ProjectSpace& fresh) { return fresh.path == old.path; }))
                projects.push_back(old);
        m_diskReport.projects = BuildLeftovers::rank(std::move(projects));
        m_diskReport.volumes = std::move(measured->volumes);
        Q_EMIT diskReportChanged();
    }
    co_return true;
}

QCoro::Task<FreeState> DevSpaceStore::perform(FreeWork work)
{
    // The survey is chosen before the first wait, while the queue's open jobs can still be read on
    // this thread.
    std::shared_ptr<const UseSurvey> survey = surveyFor(work);
    if (const auto* offer = std::get_if<DiskOffer>(&work.what))
        co_return co_await performOffer(*offer, std::move(survey));
    if (const auto* project = std::get_if<DiskWatch::ProjectSpace>(&work.what))
        co_return co_await performLeftovers(*project, std::move(survey));
    co_return co_await performDev(std::get<FreeWork::Dev>(work.what), std::move(survey));
}

std::shared_ptr<const UseSurvey> DevSpaceStore::surveyFor(const FreeWork& work)
{
    if (m_survey && m_survey->serves(checkedFolders(work)))
        return m_survey;
    QStringList folders;
    // A new survey covers the folders of all open jobs, not just this one. With jobs for a, b and
    // c open, the first builds one survey for all three, and the others reuse it as long as it
    // serves their folders.
    for (const FreeJob& job : m_queue.open())
        folders += checkedFolders(job.work);
    m_survey = std::make_shared<const UseSurvey>(std::move(folders));
    // Shared ownership lets a pool job go on using its survey after finished() has dropped the
    // member.
    return m_survey;
}

// Active as the developer space pages say: in a running session, continued, or worked on in
// the last 14 days; a project of a switched-off watch folder is not.
std::vector<DevSpace::Project> DevSpaceStore::devProjects() const
{
    const QSet<QString> sessions = openSessions();
    const ActivityReading* activity = ProjectReadModel::find<ActivityReading>(m_store);
    const std::vector<SteeringItem>& rows = steeringItems(m_store);
    const QDateTime now = m_store.now();
    std::vector<DevSpace::Project> projects;
    for (const FolderCache& folder : m_store.state().cachedFolders) {
        std::optional<QDateTime> agentLast;
        // Without an activity reading, or without an entry for the folder, the time stays empty
        // and the other signs decide.
        if (activity && activity->claudeActivity().contains(folder.path))
            agentLast = activity->claudeActivity().value(folder.path);
        const bool active = folder.enabled
            && ProjectRest::of(folder, DiskCandidates::rowOf(rows, folder.path))
                   .active(sessions.contains(folder.path), agentLast, now);
        // The ecosystems are left empty here. The pool jobs fill them through withEcosystems(),
        // which looks into the project folders.
        projects.push_back({folder.path, folder.displayName, active, {}, {}});
    }
    return projects;
}

QCoro::Task<> DevSpaceStore::scanDevSpace()
{
    if (m_measuring)
        co_return;
    QPointer self(this);
    // Taken before the scan, and handed to forgetSkipped() once the scan has succeeded.
    const QDateTime started = m_store.now();
    m_measuring = true;
    m_devSpaceProgress = 0;
    m_devSpaceTotal = 0;
    Q_EMIT devSpaceChanged();
    const ProgressRelay<std::pair<int, int>> relay(this, [this](const std::pair<int, int>& counts) {
        // Ignores progress that arrives after the report is in, so the finished page does not
        // change back.
        if (!m_measuring)
            return;
        m_devSpaceProgress = counts.first;
        m_devSpaceTotal = counts.second;
        Q_EMIT devSpaceChanged();
    });
    auto job = [projects = devProjects(), now = m_store.now(), stop = m_stop.get_token(), home = locations::homeDir(),
                relay] {
        return DevSpaceInventory::scan(DevSpaceOwnership::withEcosystems(projects), now, home, stop,
                                       [&relay](int done, int total) {
                                           relay({done, total});
                                       });
    };
    std::optional<DevSpace::Report> report;
    try {
        report = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return;
    }
    if (!self)
        co_return;
    WibbeltLogger::write(lcDevSpace(), QtInfoMsg,
                         QStringLiteral("Developer space: ") + QString::number(report->items.size())
                             + QStringLiteral(" items, ") + QString::number(report->offeredBytes())
                             + QStringLiteral(" bytes could be freed"));
    m_queue.forgetSkipped(started,
                          [](const FreeWork& work) { return std::holds_alternative<FreeWork::Dev>(work.what); });
    m_devSpace = std::move(report);
    m_measuring = false;
    Q_EMIT devSpaceChanged();
}

// The item is inventoried afresh and re-checked against the tier it was chosen under; the
// bytes are those of the last measurement.
QCoro::Task<FreeState> DevSpaceStore::performDev(FreeWork::Dev dev, std::shared_ptr<const UseSurvey> survey)
{
    QPointer self(this);
    // The result is either a reason for skipping, as text, or the freed bytes. The return type is
    // spelled out because the branches return different types.
    auto job = [dev, projects = devProjects(), now = m_store.now(), home = locations::homeDir(),
                survey = std::move(survey), stop = m_stop.get_token()]() -> std::variant<QString, qint64> {
        const std::vector<DevSpace::Item> items = DevSpaceInventory::inventory(
            DevSpaceOwnership::withEcosystems(projects), now, home, stop);
        const auto fresh = std::find_if(items.begin(), items.end(),
                                        [&dev](const DevSpace::Item& item) { return item.path == dev.item.path; });
        if (fresh == items.end())
            return notThere;
        DevSpace::Item item = *fresh;
        // The inventory does not decide the size here; the item carries on with the bytes the user
        // saw when choosing it.
        item.bytes = dev.item.bytes;
        if (!DevSpace::stillAllowed(item, dev.chosen, now))
            return item.status.which == DevSpace::Status::Case::running ? QStringLiteral("running right now")
                                                                        : QStringLiteral("in use again");
        // Comes after the slower inventory and directly before the removal, to keep the time short
        // in which a process could start using the folder.
        if (const std::optional<QString> used = survey->inUse(item.path, stop))
            return *used;
        const DevSpaceInventory::Removal removal = DevSpaceInventory::remove(item, DevSpace::forcesRemoval(item), home);
        if (!removal.left.isEmpty())
            return removal.left;
        // Zero bytes alone is no failure. If the path is gone, the job is done with 0 bytes; if it
        // still exists, the user is sent to the log.
        if (removal.bytes < 1 && QFileInfo::exists(item.path))
            return QStringLiteral("not removed \u2014 see the log");
        return removal.bytes;
    };
    std::variant<QString, qint64> result;
    try {
        result = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return FreeState::skipped(storeGone);
    }
    if (!self)
        co_return FreeState::skipped(storeGone);
    if (const auto* reason = std::get_if<QString>(&result)) {
        // The text doubles as a marker, so it must stay different from every other reason. An item
        // that is no longer there leaves the report although the job is skipped.
        if (*reason == notThere)
            forgetItem(dev.item.path);
        co_return FreeState::skipped(*reason);
    }
    const qint64 freed = std::get<qint64>(result);
    // Gone from the disk, so gone from every figure at once, not only after the next measurement.
    forgetItem(dev.item.path);
    WibbeltLogger::write(lcDevSpace(), QtInfoMsg,
                         QStringLiteral("Developer space: ") + dev.item.path + QStringLiteral(" removed (")
                             + DevSpace::tierLabel(dev.chosen) + QStringLiteral("), ") + QString::number(freed)
                             + QStringLiteral(" bytes"));
    co_return FreeState::done(freed);
}

void DevSpaceStore::forgetItem(const QString& path)
{
    // There is no report before the first scan. The signal is raised only if an item was really
    // taken out.
    if (m_devSpace
        && std::erase_if(m_devSpace->items, [&path](const DevSpace::Item& item) { return item.path == path; }) > 0)
        Q_EMIT devSpaceChanged();
}

QCoro::Task<FreeState> DevSpaceStore::performOffer(DiskOffer offer, std::shared_ptr<const UseSurvey> survey)
{
    QPointer self(this);
    // A blocked offer ends here with its own reason, before any job reaches the disk.
    if (offer.blocked)
        co_return FreeState::skipped(*offer.blocked);
    OfferRecheck::Context context = recheckContext();
    context.survey = std::move(survey);
    auto job = [offer, context = std::move(context),
                stop = m_stop.get_token()]() -> std::variant<QString, OfferRemoval::Outcome> {
        // Recheck and removal run in one pool job with the same context, so nothing waits for
        // another thread between the decision and the deletion.
        if (const std::optional<QString> reason = OfferRecheck::recheck(offer, context, stop))
            return *reason;
        // The raw survey pointer stays valid for the call, because the job's context holds a share
        // of the survey.
        return OfferRemoval::remove(offer, context.home, context.now, stop, context.openSessions, context.survey.get());
    };
    std::variant<QString, OfferRemoval::Outcome> result;
    try {
        result = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return FreeState::skipped(storeGone);
    } catch (const std::exception& error) {
        // A failure becomes the reason of this one skip and does not leave the coroutine as an
        // exception.
        co_return FreeState::skipped(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return FreeState::skipped(storeGone);
    if (const auto* reason = std::get_if<QString>(&result))
        co_return FreeState::skipped(*reason);
    co_return stateOf(std::get<OfferRemoval::Outcome>(result), offer);
}

QCoro::Task<FreeState> DevSpaceStore::performLeftovers(DiskWatch::ProjectSpace project,
                                                       std::shared_ptr<const UseSurvey> survey)
{
    QPointer self(this);
    const std::vector<DiskCandidates::Candidate> candidates = diskCandidates();
    // The project was chosen earlier and may have been worked on since. If it is no longer among
    // the present candidates, nothing in it is removed.
    if (std::none_of(candidates.begin(), candidates.end(),
                     [&project](const DiskCandidates::Candidate& candidate) { return candidate.path == project.path; }))
        co_return FreeState::skipped(QStringLiteral("active again"));
    auto job = [project, paths = volumePaths(), sessions = openSessions(), survey = std::move(survey),
                stop = m_stop.get_token()] {
        // A statement of its own, so that the removal is over before the project and the volumes
        // are measured. As arguments of one tuple, the three would have no fixed order.
        BuildLeftovers::Removed removed = BuildLeftovers::removeLeftovers(project.leftovers, project.path, sessions,
                                                                          stop, survey.get());
        return std::tuple(std::move(removed),
                          BuildLeftovers::measure(project.path, project.name, project.verdict, stop, sessions),
                          DiskWatch::volumes(paths));
    };
    std::tuple<BuildLeftovers::Removed, DiskWatch::ProjectSpace, std::vector<DiskWatch::Volume>> result;
    try {
        result = co_await runOnIoPool(std::move(job));
    } catch (const Cancelled&) {
        co_return FreeState::skipped(storeGone);
    }
    if (!self)
        co_return FreeState::skipped(storeGone);
    auto& [removed, fresh, volumes] = result;
    // Without a measured report there is nothing to correct. A project that has left the list
    // meanwhile is not put back, but the volumes are still updated.
    if (m_diskReport.measuredAt.isValid()) {
        for (DiskWatch::ProjectSpace& entry : m_diskReport.projects)
            if (entry.path == fresh.path)
                entry = fresh;
        // The project's size has changed, so the list must be put in order again.
        m_diskReport.projects = BuildLeftovers::rank(std::move(m_diskReport.projects));
        m_diskReport.volumes = std::move(volumes);
        Q_EMIT diskReportChanged();
    }
    WibbeltLogger::write(lcDevSpace(), QtInfoMsg,
                         QStringLiteral("Storage watch: ") + project.path + QStringLiteral(" \u2014 ")
                             + QString::number(removed.freed) + QStringLiteral(" bytes removed"));
    // Anything skipped makes the whole job skipped, even when other folders were removed. The
    // freed bytes then show only in the words "not all removed" and in the log.
    if (!removed.skipped.empty())
        co_return FreeState::skipped(leftText(removed.freed, removed.summary()));
    co_return removed.freed > 0 ? FreeState::done(removed.freed)
                                : FreeState::skipped(QStringLiteral("nothing removed"));
}

void DevSpaceStore::finished(const FreeJob& job)
{
    // A batch ends when the queue runs dry: the next removal looks at the processes afresh.
    if (m_queue.open().empty())
        m_survey.reset();
    // Counted on the day the job ended: one that finished at 23:59 belongs to that day even if
    // this runs after midnight. Moves to the Trash are not added.
    if (job.state.kind == FreeState::Kind::done)
        m_tally.add(job.finishedAt.value_or(m_store.now()).toLocalTime().date(), job.state.bytes);
    const bool gone = job.state.kind == FreeState::Kind::done || job.state.kind == FreeState::Kind::trashed;
    // The offer leaves the list at once, without waiting for a scan. A skipped offer stays, so the
    // user can try it again.
    if (const auto* offer = std::get_if<DiskOffer>(&job.work.what); offer && gone) {
        const QString id = offer->id();
        if (std::erase_if(m_offers, [&id](const DiskOffer& shown) { return shown.id() == id; }) > 0)
            Q_EMIT offersChanged();
    }
    checkDisk(); // detached: it reads the volumes again after a removal
}

} // namespace tavrin
