/*
 * Holds the latest scan report and the user's cost book and answers questions about both.
 * scanCosts() draws candidates from the steering rows, runs the scanner on a worker pool and takes
 * over its report; the worker gets its own copies and touches no member. setCost() saves a changed
 * book before adopting it in memory. Signals tell watchers of a finished scan or a changed book.
 * Hints, sums and the sorted list are worked out from report and book at each call, and they are
 * empty until a first scan has finished.
 */
#include "Tavrin/Projects/CostRadarStore.h"

#include "Tavrin/Projects/CostRadar.h"
#include "Tavrin/Projects/ProjectsLog.h"
#include "Tavrin/ReadModel/CostNoteSource.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/AtomicFile.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/WibbeltLogger.h"

#include <QCollator>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

// What a steering row's retirement reads as; none for a row the radar leaves alone.
std::optional<QString> retiredState(const SteeringItem& item, const QDateTime& now)
{
    using Verdict = PortfolioDecision::Verdict;
    // Rows without a decision are settled first, so `decision` is dereferenced below only when
    // hasDecision() holds. Their limit is inclusive: 29 stale days give no state, 30 give "quiet
    // for 30 days".
    if (!item.hasDecision(now)) {
        if (item.staleDays && *item.staleDays >= 30)
            return QStringLiteral("quiet for ") + QString::number(*item.staleDays) + QStringLiteral(" days");
        return std::nullopt;
    }
    // Tested before the verdict, so a frozen row counts as retired even when its verdict is
    // Weiter.
    if (item.frozen)
        return QStringLiteral("Frozen");
    if (item.decision->verdict == Verdict::Weiter)
        return std::nullopt;
    return PortfolioDecision::label(item.decision->verdict); // "Park", "Stop", "Merge"
}

} // namespace

CostRadarStore::CostRadarStore(WibbeltStore& store, QString bookPath, QObject* parent)
    : QObject(parent),
      m_store(store),
      // The amounts are the user's own: a link to a file of theirs is read and written through.
      m_bookFile(bookPath.isEmpty() ? CostBook::defaultPath() : std::move(bookPath), files::AsideStamp::localTime, {},
                 files::Links::toOwnFile,
                 RecordFile::recordOf(QStringLiteral("a cost book"), &CostBook::ownsMember, &CostBook::fromJson)),
      m_scanner([](const std::vector<CostCandidate>& candidates, const QStringList& paths) {
          // The lambda lets scan() use its default reader; a bare function pointer would not carry
          // the default argument.
          return CostRadar::scan(candidates, paths);
      }),
      m_showList([&store](MainList list, std::optional<QString> select) {
          const WibbeltStore::Batch batch(store);
          store.set(&StoreState::mainList, list);
          store.setMainSelection(std::move(select));
      })
{
    // The book is loaded before this object is offered as a source, so nobody can ask for notes
    // while the amounts are still missing.
    loadBook();
    // The other features' views read the notes through the read model. They follow the steering
    // rows themselves, so they hear of the radar's own changes only.
    ProjectReadModel::forOwners(store).provide<CostNoteSource>(this);
}

CostRadarStore::~CostRadarStore()
{
    // A job that has not started yet will return at once. One that is already scanning does not
    // look at the token again and runs to its end.
    m_stop.request_stop();
    // The registration is withdrawn only if it is still this object's, so a source that has taken
    // its place stays.
    if (ProjectReadModel::find<CostNoteSource>(m_store) == this)
        ProjectReadModel::forOwners(m_store).provide<CostNoteSource>(nullptr);
}

void CostRadarStore::watchCostNotes(QObject* context, std::function<void()> changed) const
{
    connect(this, &CostRadarStore::reportChanged, context, changed);
    connect(this, &CostRadarStore::bookChanged, context, changed);
}

void CostRadarStore::loadBook()
{
    RecordFile::Report report;
    std::optional<CostBook> book = m_bookFile.loadRecord<CostBook>(report, &CostBook::fromJson);
    if (report.unreadable)
        log(QtWarningMsg,
            QStringLiteral("cost book ") + m_bookFile.path() + QStringLiteral(" cannot be read: ") + report.summary());
    // The book in memory then stays empty, as for a user who has booked nothing.
    if (!book)
        return;
    // A failed save is only logged: the moved keys are used in memory all the same, and the next
    // load of the unchanged file moves them again.
    if (book->rekeyOlderDetails()) {
        if (const Result<void> saved = saveBook(*book); !saved)
            log(QtCriticalMsg, QStringLiteral("cost book not saved after moving older keys: ") + saved.error());
    }
    m_book = std::move(*book);
}

Result<void> CostRadarStore::saveBook(const CostBook& book)
{
    // An unreadable book is replaced only once a copy of it is kept.
    return m_bookFile.write(book.fileBytes());
}

const std::vector<SteeringItem>& CostRadarStore::steeringItems() const
{
    static const std::vector<SteeringItem> none;
    // A row source set on this object takes precedence over the read model.
    if (m_rows)
        return m_rows();
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    return steering ? steering->steeringItems() : none;
}

void CostRadarStore::setScanning(bool scanning)
{
    if (m_scanning == scanning)
        return;
    m_scanning = scanning;
    Q_EMIT scanningChanged();
}

QCoro::Task<> CostRadarStore::scanCosts(bool force)
{
    // One scan runs at a time. A forced request during it is remembered, and several of them lead
    // to a single repeat; an unforced one is dropped.
    if (m_scanning) {
        if (force)
            m_scanAgain = true;
        co_return;
    }
    // Before the first finished scan there is no time stamp, so even an unforced call goes ahead.
    if (!force && m_scannedAt && m_scannedAt->secsTo(m_store.now()) < rescanSeconds)
        co_return;
    // This object may be destroyed while the coroutine waits. After the await, no member may be
    // touched until the pointer has been tested.
    QPointer self(this);
    setScanning(true);
    do {
        // Cleared before the input is gathered, so a forced request that arrives during the await
        // is still set when the loop condition is tested.
        m_scanAgain = false;
        // Rows and folders are read anew in each round, so a repeat sees what changed during the
        // previous one.
        std::vector<CostCandidate> candidates = costCandidates(steeringItems(), m_store.now());
        QStringList paths;
        for (const FolderCache& folder : m_store.state().cachedFolders)
            paths << folder.path;
        // The member is replaced before its token is taken, so a stop requested by the destructor
        // reaches this job.
        m_stop = std::stop_source();
        auto job = [scanner = m_scanner, candidates = std::move(candidates), paths = std::move(paths),
                    stop = m_stop.get_token()] {
            // A slice that went before the job started wants no scan.
            return stop.stop_requested() ? std::vector<CostProject>() : scanner(candidates, paths);
        };
        std::vector<CostProject> report = co_await runOnIoPool(std::move(job));
        if (!self)
            co_return;
        // The age of a report counts from the end of its scan, not from the start.
        m_scannedAt = m_store.now();
        // An empty first report still differs from having none, so it is stored and later reads as
        // scanned with nothing found. The signal below follows every round, equal report or not.
        if (m_report != report)
            m_report = std::move(report);
        Q_EMIT reportChanged();
    } while (m_scanAgain);
    setScanning(false);
}

std::vector<CostCandidate> CostRadarStore::costCandidates(const std::vector<SteeringItem>& items, const QDateTime& now)
{
    std::vector<CostCandidate> candidates;
    for (const SteeringItem& item : items) {
        if (auto state = retiredState(item, now))
            candidates.push_back({item.id, item.name, item.path, *state});
    }
    return candidates;
}

// The result is a copy, so it stays usable when a later scan replaces the report.
std::optional<CostProject> CostRadarStore::costProject(const QString& path) const
{
    if (!m_report)
        return std::nullopt;
    const auto found = std::find_if(m_report->begin(), m_report->end(),
                                    [&](const CostProject& project) { return project.path == path; });
    if (found == m_report->end())
        return std::nullopt;
    return *found;
}

std::optional<QString> CostRadarStore::costHint(const QString& path) const
{
    const std::optional<CostProject> project = costProject(path);
    if (!project)
        return std::nullopt;
    const std::vector<SteeringItem>& items = steeringItems();
    const auto row = std::find_if(items.begin(), items.end(),
                                  [&](const SteeringItem& item) { return item.path == path; });
    // The report can be older than the latest decision. A project that is no longer retired loses
    // its hint without a new scan, while a path that has no steering row keeps it.
    if (row != items.end() && !retiredState(*row, m_store.now()))
        return std::nullopt;
    return CostRadar::hint(project->items, m_book.amountsOf(path));
}

std::vector<CostItem> CostRadarStore::costItemsToSave(const QString& path) const
{
    const std::optional<CostProject> project = costProject(path);
    // Asking for the hint also rules out projects that have left retirement since the scan, not
    // only those without items of their own.
    if (!project || !costHint(path))
        return {};
    std::vector<CostItem> unshared;
    std::copy_if(project->items.begin(), project->items.end(), std::back_inserter(unshared),
                 [](const CostItem& item) { return item.sharedWith.isEmpty(); });
    return unshared;
}

std::optional<CostNote> CostRadarStore::costNote(const QString& path) const
{
    const std::optional<QString> hint = costHint(path);
    if (!hint)
        return std::nullopt;
    CostNote note{*hint, {}};
    // A service and a domain give, for example, "Supabase" and "domain example.com". Two services
    // of one provider name it twice.
    for (const CostItem& item : costItemsToSave(path))
        note.holdings << (item.kind == CostItem::Kind::Domain ? QStringLiteral("domain ") + item.detail
                                                              : item.provider);
    return note;
}

QStringList CostRadarStore::providersToSave(const QString& path) const
{
    QStringList providers;
    for (const CostItem& item : costItemsToSave(path))
        providers << item.provider;
    return providers;
}

std::optional<CostItem> CostRadarStore::costItem(const QString& path, const QString& itemId) const
{
    const std::optional<CostProject> project = costProject(path);
    if (!project)
        return std::nullopt;
    // Searches shared items too, unlike costItemsToSave().
    const auto found = std::find_if(project->items.begin(), project->items.end(),
                                    [&](const CostItem& item) { return item.id == itemId; });
    return found == project->items.end() ? std::nullopt : std::optional(*found);
}

void CostRadarStore::watchCosts(QObject* context, std::function<void()> changed) const
{
    connect(this, &CostRadarStore::reportChanged, context, changed);
    connect(this, &CostRadarStore::bookChanged, context, changed);
    // A new decision can end a project's hint.
    watchSteering(m_store, context, changed);
}

void CostRadarStore::showCosts(const QString& path) const
{
    const std::vector<FolderCache>& folders = m_store.state().cachedFolders;
    const auto known = std::find_if(folders.begin(), folders.end(),
                                    [&](const FolderCache& folder) { return folder.path == path; });
    std::optional<QString> select;
    // The list opens for an unknown path as well, only with nothing selected. A known one is
    // selected by its id in upper case without braces.
    if (known != folders.end())
        select = known->id.toString(QUuid::WithoutBraces).toUpper();
    m_showList(MainList::Kosten, select);
}

bool CostRadarStore::setCost(std::optional<double> amount, const QString& path, const QString& item)
{
    // Negative, infinite and NaN amounts are all booked as 0; the negated test is what catches
    // NaN. An absent amount stays absent and removes the booking.
    if (amount && !(std::isfinite(*amount) && *amount >= 0))
        amount = 0.0;
    // The change is made on a copy and adopted only once it is saved, so a failed write leaves the
    // amounts in memory as they were.
    CostBook next = m_book;
    next.set(amount, path, item);
    if (const Result<void> saved = saveBook(next); !saved) {
        m_store.reportFailure(
            lcProjects(), statusText::notSavedPhrase(QStringLiteral("Monthly cost of ") + item, saved.error()),
            QStringLiteral("cost book ") + m_bookFile.path() + QStringLiteral(": ") + saved.error(), QtCriticalMsg);
        return false;
    }
    // Setting the same amount again still writes the file but sends no signal.
    if (next != m_book) {
        m_book = std::move(next);
        Q_EMIT bookChanged();
    }
    return true;
}

std::vector<CostProject> CostRadarStore::costProjectsSorted() const
{
    if (!m_report)
        return {};
    // Each sum is worked out once up front, since the comparison below may look at a project many
    // times.
    struct Summed {
        CostProject project;
        CostSum sum;
    };
    std::vector<Summed> summed;
    for (const CostProject& project : *m_report)
        summed.push_back({project, CostRadar::sum(project.items, m_book.amountsOf(project.path))});
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(summed.begin(), summed.end(), [&](const Summed& a, const Summed& b) {
        // Known cost leads, then the number of open items, then the name. Sums of €20, then €0
        // with two unknown, then €0 with one unknown come in that order. Full ties keep the
        // report's order.
        if (a.sum.known != b.sum.known)
            return a.sum.known > b.sum.known;
        if (a.sum.unknown != b.sum.unknown)
            return a.sum.unknown > b.sum.unknown;
        return collator.compare(a.project.name, b.project.name) < 0;
    });
    std::vector<CostProject> sorted;
    // What is moved out are the copies made above; the report itself stays whole.
    for (Summed& entry : summed)
        sorted.push_back(std::move(entry.project));
    return sorted;
}

CostSum CostRadarStore::costTotal() const
{
    CostSum total;
    // Before the first scan this gives the same zero total as a scan that found nothing.
    if (!m_report)
        return total;
    for (const CostProject& project : *m_report) {
        // An item shared by two retired projects is skipped in both sums, so it is counted
        // nowhere, not once.
        const CostSum sum = CostRadar::sum(project.items, m_book.amountsOf(project.path));
        total.known += sum.known;
        total.unknown += sum.unknown;
        // One estimated project is enough to mark the whole total: €20 booked in one and an
        // unbooked domain in another give 21, estimated.
        total.estimated = total.estimated || sum.estimated;
    }
    return total;
}

void CostRadarStore::log(QtMsgType type, const QString& text) const
{
    WibbeltLogger::write(lcProjects(), type, text);
}

} // namespace tavrin
