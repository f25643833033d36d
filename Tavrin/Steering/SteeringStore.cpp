#include "Tavrin/Steering/SteeringStore.h"

#include "Tavrin/ReadModel/ProjectReadModel.h"

#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "Tavrin/ReadModel/SteeringSlices.h"
#include "Tavrin/ReadModel/VerdictRows.h"
#include "Tavrin/Steering/SteeringDecisions.h"
#include "Tavrin/Steering/SteeringLog.h"
#include "Tavrin/Steering/SteeringRows.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "common/Cancelled.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/WibbeltLogger.h"

#include <QCoro/QCoroSignal>
#include <QMetaMethod>
#include <QPointer>
#include <QScopedValueRollback>

#include <algorithm>

namespace tavrin {

namespace {

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// How often the rows' age is looked at while somebody listens.
constexpr std::chrono::seconds ageCheckInterval{15};

} // namespace

SteeringStore::SteeringStore(WibbeltStore& store, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_clock([&store] { return store.now(); }),
      m_activityRoot(ClaudeActivity::defaultRoot())
{
    store.dailyCheck().setStep(QStringLiteral("refreshClaudeActivity"), [this] { return refreshClaudeActivity(); });
    // Read once the projects are known; the start-up does not wait for the read.
    store.startup().insertAfter(QStringLiteral("refreshCache"), QStringLiteral("refreshClaudeActivity"),
                                [this] { return startActivityRead(); });
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects & (StoreAspect::Config | StoreAspect::Projects))
            rowsMayHaveChanged();
    });
    m_ageCheck.setInterval(ageCheckInterval);
    connect(&m_ageCheck, &QTimer::timeout, this, &SteeringStore::rowsMayHaveChanged);
    m_ageCheck.start();
    ProjectReadModel& model = ProjectReadModel::of(store);
    if (!ProjectReadModel::steering(store)) {
        model.fillSteering(this, this);
        connect(this, &SteeringStore::released, &model, &ProjectReadModel::decisionWritten);
    }
}

QDateTime SteeringStore::nowIn(const WibbeltStore& store)
{
    return ProjectReadModel::steeringNow(store);
}

SteeringStore::~SteeringStore()
{
    m_activityStop.request_stop();
    if (ProjectReadModel::steering(m_store) == this)
        ProjectReadModel::of(m_store).fillSteering(nullptr, nullptr);
}

void SteeringStore::watchRows(QObject* context, std::function<void()> changed, Qt::ConnectionType type) const
{
    connect(this, &SteeringStore::rowsChanged, context, std::move(changed), type);
}

// Rows -------------------------------------------------------------------------------------

bool SteeringStore::rowsCurrent() const
{
    return m_cache.rows && m_cache.storeGeneration == m_store.steeringGeneration()
        && m_cache.inputsGeneration == m_inputsGeneration && m_cache.rows->builtAt().secsTo(m_clock()) < cacheSeconds;
}

const std::vector<SteeringItem>& SteeringStore::steeringItems() const
{
    if (!rowsCurrent())
        updateRows();
    return m_cache.rows->items();
}

const SteeringItem* SteeringStore::steeringItem(const QUuid& id) const
{
    const std::vector<SteeringItem>& rows = steeringItems();
    const auto found = std::ranges::find(rows, id, &SteeringItem::id);
    return id.isNull() || found == rows.end() ? nullptr : &*found;
}

std::function<QString()> SteeringStore::followPath(const QUuid& id) const
{
    const SteeringItem* row = steeringItem(id);
    if (!row)
        return {};
    return [this, id, path = row->path]() mutable {
        if (const SteeringItem* now = steeringItem(id))
            path = now->path;
        return path;
    };
}

void SteeringStore::updateRows() const
{
    if (updateReplacedRows())
        return;
    const WibbeltConfig& config = m_store.state().config;
    SteeringInputs inputs = m_inputs;
    inputs.githubUsername = config.githubUsername;
    inputs.githubOrgs = config.githubOrgs;
    inputs.maxActiveProjects = config.maxActiveProjects;
    Cache before = std::exchange(
        m_cache,
        {m_store.steeringGeneration(), m_inputsGeneration,
         std::make_unique<SteeringRowSet>(m_store.state().cachedFolders, std::move(inputs), m_clock())});
    ++m_builds;
    const bool differs = before.rows ? before.partlyRedone || before.rows->items() != m_cache.rows->items()
                                     : !m_cache.rows->items().empty();
    if (differs)
        noteChange(std::nullopt);
}

// Only project rows replaced since the last build, with the same inputs and within the
// rows' age: those rows are redone in place.
bool SteeringStore::updateReplacedRows() const
{
    if (!m_cache.rows || m_cache.inputsGeneration != m_inputsGeneration
        || m_cache.rows->builtAt().secsTo(m_clock()) >= cacheSeconds)
        return false;
    const std::optional<QSet<QUuid>> ids = m_store.rowsReplacedSince(m_cache.storeGeneration);
    if (!ids)
        return false;
    const std::optional<std::vector<size_t>> changed = m_cache.rows->update(m_store.state().cachedFolders, *ids);
    if (!changed) {
        m_cache.partlyRedone = true;
        return false;
    }
    m_cache.storeGeneration = m_store.steeringGeneration();
    if (changed->empty())
        return true;
    QSet<QUuid> changedIds;
    for (size_t at : *changed)
        changedIds.insert(m_cache.rows->items()[at].id);
    noteChange(std::move(changedIds));
    return true;
}

void SteeringStore::noteChange(std::optional<QSet<QUuid>> ids) const
{
    // The first rows built were shown to nobody before.
    if (!m_telling && m_version > 0)
        m_untold = true;
    const qint64 from = m_version++;
    if (!ids) {
        m_changes.clear();
        m_changesFrom = m_version;
        return;
    }
    m_changes.push_back({from, std::move(*ids)});
    if (m_changes.size() > keptChanges)
        m_changes.pop_front();
    m_changesFrom = m_changes.front().from;
}

qint64 SteeringStore::rowsVersion() const
{
    steeringItems();
    return m_version;
}

std::optional<QSet<QUuid>> SteeringStore::changedSince(qint64 version) const
{
    if (version == rowsVersion())
        return QSet<QUuid>();
    if (version < m_changesFrom || version > m_version)
        return std::nullopt;
    QSet<QUuid> ids;
    for (const Change& change : m_changes)
        if (change.from >= version)
            ids.unite(change.ids);
    return ids;
}

void SteeringStore::rowsMayHaveChanged()
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&SteeringStore::rowsChanged))) {
        m_untold = false; // nobody to tell
        return;
    }
    const QScopedValueRollback telling(m_telling, true);
    const qint64 before = m_version;
    const bool untold = std::exchange(m_untold, false);
    if (rowsVersion() != before || untold)
        Q_EMIT rowsChanged();
}

// The activity feed reads the inputs beside the rows: a new input is told even when the rows
// come out the same.
void SteeringStore::inputsChanged()
{
    ++m_inputsGeneration;
    const QScopedValueRollback telling(m_telling, true);
    m_untold = false;
    Q_EMIT rowsChanged();
}

void SteeringStore::setGitHubInventory(std::vector<InventoryRepo> repos)
{
    if (repos == m_inputs.githubInventory)
        return;
    m_inputs.githubInventory = std::move(repos);
    inputsChanged();
}

void SteeringStore::setResonances(std::vector<ResonanceGroup> clusters, QHash<QUuid, QString> mergeTargets)
{
    if (clusters == m_inputs.resonanceClusters && mergeTargets == m_inputs.resonanceMergeTargets)
        return;
    m_inputs.resonanceClusters = std::move(clusters);
    m_inputs.resonanceMergeTargets = std::move(mergeTargets);
    inputsChanged();
}

qsizetype SteeringStore::rowsOn(MainList list, const QDateTime& now) const
{
    const std::vector<SteeringItem>& items = steeringItems();
    if (list == MainList::Alle)
        return qsizetype(items.size());
    if (const std::optional<qsizetype> kept = m_cache.rows->counts().count(list, now))
        return *kept;
    return VerdictRows::verdictCount(items, list, now);
}

std::vector<SteeringItem> SteeringStore::pendingSteering(SteeringEngine::Confidence confidence) const
{
    return SteeringSlices::pending(confidence, steeringItems(), m_clock());
}

std::vector<SteeringItem> SteeringStore::readyToArchive() const
{
    return SteeringSlices::readyToArchive(steeringItems());
}

// Agent activity ---------------------------------------------------------------------------

QCoro::Task<> SteeringStore::refreshClaudeActivity()
{
    QPointer self(this);
    const quint64 run = ++m_activityRun;
    // A read still under way is superseded: it may stop.
    m_activityStop.request_stop();
    m_activityStop = std::stop_source();
    QStringList paths;
    for (const FolderCache& row : m_store.state().cachedFolders)
        paths << row.path;
    const std::function<std::optional<QHash<QString, QDateTime>>()> reading =
        [paths, root = m_activityRoot,
         stop = m_activityStop.get_token()]() -> std::optional<QHash<QString, QDateTime>> {
        try {
            return ClaudeActivity::lastSessions(paths, root, stop);
        } catch (const Cancelled&) {
            return std::nullopt;
        }
    };
    std::optional<QHash<QString, QDateTime>> read = co_await runOnIoPool(reading);
    if (!self || !read || run != m_activityRun)
        co_return; // superseded by a newer read, or the slice is going
    QHash<QString, QDateTime> sessions = std::move(*read);
    if (m_inputs.claudeActivityLoaded && sessions == m_inputs.claudeActivity)
        co_return;
    m_inputs.claudeActivity = std::move(sessions);
    m_inputs.claudeActivityLoaded = true;
    inputsChanged();
}

QCoro::Task<> SteeringStore::startActivityRead()
{
    refreshClaudeActivity(); // runs on by itself
    co_return;
}

std::vector<ActivityLocal> SteeringStore::activityLocals() const
{
    const QDateTime now = m_clock();
    QHash<QUuid, const SteeringItem*> rows;
    for (const SteeringItem& item : steeringItems())
        rows.insert(item.id, &item);
    QHash<QString, const InventoryRepo*> bySlug;
    for (const InventoryRepo& repo : m_inputs.githubInventory)
        if (!bySlug.contains(repo.slug.toLower()))
            bySlug.insert(repo.slug.toLower(), &repo);
    const WibbeltConfig& config = m_store.state().config;
    std::vector<ActivityLocal> locals;
    for (const FolderCache& row : m_store.state().cachedFolders) {
        ActivityLocal local{row.id, row.displayName, {}, {}, {}, {}, {}};
        if (row.data) {
            local.url = row.data->git.githubUrl;
            if (row.data->git.lastCommitDate)
                local.lastCommit = PortfolioDecision::date(*row.data->git.lastCommitDate);
        }
        if (local.url) {
            const RepoOrigin origin = RepoOwnership::classify(RepoOwnership::remoteOwner(*local.url),
                                                              config.githubUsername, config.githubOrgs);
            const auto slug = RepoOwnership::repoSlug(*local.url);
            if ((origin == RepoOrigin::OwnPersonal || origin == RepoOrigin::OwnOrg) && slug)
                if (const InventoryRepo* repo = bySlug.value(slug->toLower()))
                    local.lastPush = repo->pushedAt;
        }
        if (const auto session = m_inputs.claudeActivity.constFind(row.path); session != m_inputs.claudeActivity.cend())
            local.lastClaude = *session;
        if (const SteeringItem* item = rows.value(row.id)) {
            local.verdict = item->hasDecision(now)
                ? QStringLiteral("Decided: ") + PortfolioDecision::label(item->decision->verdict)
                : QStringLiteral("Proposal: ") + PortfolioDecision::label(item->proposal.verdict);
        }
        locals.push_back(std::move(local));
    }
    return locals;
}

// Helpers ----------------------------------------------------------------------------------

std::optional<ProjectScanner::DiscoveredProject> SteeringStore::discovered(const QUuid& id) const
{
    for (const DiscoveredProject& project : m_store.state().discoveredProjects)
        if (project.id == id)
            return project;
    return std::nullopt;
}

std::optional<PortfolioDecision> SteeringStore::cachedDecision(const QUuid& id) const
{
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.id == id)
            return row.data ? row.data->decision : std::nullopt;
    return std::nullopt;
}

void SteeringStore::setStatus(const QString& text)
{
    m_store.reportStatus(lcSteering(), text);
}

QCoro::Task<> SteeringStore::claim(QUuid id)
{
    QPointer self(this);
    while (m_writing.contains(id)) {
        co_await qCoro(this, &SteeringStore::released);
        if (!self)
            co_return;
    }
    m_writing.insert(id);
}

void SteeringStore::release(const QUuid& id)
{
    m_writing.remove(id);
    Q_EMIT released();
}

QCoro::Task<> SteeringStore::refreshAndRelease(DiscoveredProject project)
{
    QPointer self(this);
    QCoro::Task<> refreshing = m_store.cache().refreshOne(project);
    co_await refreshing;
    if (self)
        release(project.id);
}

QCoro::Task<PortfolioDecision> SteeringStore::writeChained(DiscoveredProject project, PortfolioDecision made)
{
    // The history comes from the record as it is now, after any earlier write of this project.
    const std::function<PortfolioDecision()> write = [scanner = m_store.scanner(), project, made] {
        const auto record = scanner->readWibbeltFile(ProjectScanner::recordPath(project.path));
        const PortfolioDecision decision = SteeringDecisions::chained(made, record ? record->decision : std::nullopt,
                                                                      record && record->retired.value_or(false));
        scanner->setDecision(project, decision, decision.verdict != Verdict::Weiter);
        return decision;
    };
    co_return co_await runOnIoPool(write);
}

QCoro::Task<SteeringStore::Undone> SteeringStore::writeUndo(DiscoveredProject project, std::optional<QString> stamp)
{
    const std::function<Undone()> write = [scanner = m_store.scanner(), project, stamp]() -> Undone {
        const auto record = scanner->readWibbeltFile(ProjectScanner::recordPath(project.path));
        if (!record || !record->decision || (stamp && record->decision->decidedAt != *stamp))
            return {};
        const PortfolioDecision::Undo undo = record->decision->undone();
        scanner->setDecision(project, undo.decision, undo.retired);
        return {true, undo.decision};
    };
    co_return co_await runOnIoPool(write);
}

// One project ------------------------------------------------------------------------------

QCoro::Task<> SteeringStore::decide(QUuid id, Verdict verdict, std::optional<QString> mergeInto,
                                    std::optional<QString> reason, PortfolioDecision::Source source)
{
    QCoro::Task<std::optional<QString>> deciding = decideRecorded(id, verdict, std::move(mergeInto), std::move(reason),
                                                                  source);
    co_await deciding;
}

QCoro::Task<std::optional<QString>> SteeringStore::decideRecorded(QUuid id, Verdict verdict,
                                                                  std::optional<QString> mergeInto,
                                                                  std::optional<QString> reason,
                                                                  PortfolioDecision::Source source)
{
    QPointer self(this);
    const auto project = discovered(id);
    if (!project)
        co_return QStringLiteral("project not found");
    const PortfolioDecision made = SteeringDecisions::made(verdict, mergeInto, reason, source, m_clock());
    QCoro::Task<> waiting = claim(id);
    co_await waiting;
    if (!self)
        co_return QStringLiteral("the steering has gone");
    std::optional<QString> failure;
    try {
        QCoro::Task<PortfolioDecision> writing = writeChained(*project, made);
        co_await writing;
        if (self)
            setStatus(SteeringDecisions::decidedText(verdict, project->name));
    } catch (const std::exception& error) {
        failure = statusText::notSavedPhrase(project->name + QStringLiteral(": decision"), errorText(error));
        if (self)
            m_store.reportFailure(lcSteering(), *failure,
                                  QStringLiteral("steering decide ") + project->name + QStringLiteral(": ")
                                      + errorText(error),
                                  QtCriticalMsg);
    }
    if (!self)
        co_return failure;
    QCoro::Task<> finishing = refreshAndRelease(*project);
    co_await finishing;
    co_return failure;
}

QCoro::Task<> SteeringStore::choose(SteeringItem item, Verdict verdict, std::optional<QString> mergeInto)
{
    if (verdict != Verdict::Merge)
        mergeInto.reset();
    const bool acceptance = verdict == item.proposal.verdict && !item.isOpen(m_clock())
        && mergeInto == (verdict == Verdict::Merge ? item.proposal.mergeInto : std::nullopt);
    QCoro::Task<> deciding = acceptance
        ? acceptProposals({item})
        : decide(item.id, verdict, mergeInto, std::nullopt, PortfolioDecision::Source::User);
    co_await deciding;
}

bool SteeringStore::undoDecision(QUuid id)
{
    if (!discovered(id) || !cachedDecision(id))
        return false;
    undoDecisionTask(id);
    return true;
}

QCoro::Task<> SteeringStore::undoDecisionTask(QUuid id)
{
    QCoro::Task<std::optional<QString>> undoing = undoDecisionRecorded(id);
    co_await undoing;
}

QCoro::Task<std::optional<QString>> SteeringStore::undoDecisionRecorded(QUuid id)
{
    QPointer self(this);
    const auto project = discovered(id);
    if (!project)
        co_return QStringLiteral("project not found");
    if (!cachedDecision(id))
        co_return QStringLiteral("no decision to undo");
    QCoro::Task<> waiting = claim(id);
    co_await waiting;
    if (!self)
        co_return QStringLiteral("the steering has gone");
    std::optional<QString> failure;
    try {
        QCoro::Task<Undone> writing = writeUndo(*project, std::nullopt);
        const Undone undone = co_await writing;
        if (!undone.written)
            failure = QStringLiteral("no decision to undo"); // the record holds none (any more)
        else if (self)
            setStatus(SteeringDecisions::undoneText(project->name, undone.restored));
    } catch (const std::exception& error) {
        failure = project->name + QStringLiteral(": undo failed (") + errorText(error) + u')';
        if (self)
            m_store.reportFailure(lcSteering(), *failure);
    }
    if (!self)
        co_return failure;
    QCoro::Task<> finishing = refreshAndRelease(*project);
    co_await finishing;
    co_return failure;
}

// Bulk ---------------------------------------------------------------------------------------

QCoro::Task<> SteeringStore::acceptProposals(std::vector<SteeringItem> items)
{
    QCoro::Task<Written> accepting = acceptProposalsRecorded(std::move(items));
    co_await accepting;
}

QCoro::Task<SteeringStore::Written> SteeringStore::acceptProposalsRecorded(std::vector<SteeringItem> items)
{
    const QDateTime now = m_clock();
    std::vector<Pair> pairs;
    for (const SteeringItem& item : items) {
        if (item.isOpen(now))
            continue;
        if (const auto project = discovered(item.id))
            pairs.push_back({*project, SteeringDecisions::accepted(item.proposal, now)});
    }
    if (pairs.empty())
        co_return Written{};
    setStatus(QStringLiteral("Accepting ") + QString::number(pairs.size()) + QStringLiteral(" proposals…"));
    QCoro::Task<Written> writing = writeBulk(std::move(pairs), QStringLiteral("accepted"));
    co_return co_await writing;
}

QCoro::Task<> SteeringStore::decideTicked(std::vector<SteeringItem> items, Verdict verdict,
                                          std::optional<QString> mergeInto)
{
    if (mergeInto)
        *mergeInto = mergeInto->trimmed();
    if (verdict == Verdict::Merge && (!mergeInto || mergeInto->isEmpty())) {
        // A merge without a target would leave every project pointing nowhere.
        m_store.reportFailure(lcSteering(), QStringLiteral("Merge needs the project to merge into — nothing decided"));
        co_return;
    }
    const QDateTime now = m_clock();
    std::vector<Pair> pairs;
    for (const SteeringItem& item : items)
        if (const auto project = discovered(item.id))
            pairs.push_back({*project,
                             SteeringDecisions::made(verdict, mergeInto,
                                                     QStringLiteral("Decided together with other open projects"),
                                                     PortfolioDecision::Source::User, now)});
    if (pairs.empty())
        co_return;
    QSet<QUuid> ticked = m_store.state().selectedProjectIds;
    for (const SteeringItem& item : items)
        ticked.remove(item.id);
    m_store.set(&StoreState::selectedProjectIds, std::move(ticked));
    setStatus(QStringLiteral("Deciding ") + QString::number(pairs.size()) + QStringLiteral(" projects…"));
    QCoro::Task<Written> writing = writeBulk(std::move(pairs), QStringLiteral("decided"));
    co_await writing;
}

QCoro::Task<> SteeringStore::parkOldestActive(std::vector<SteeringItem> items, qsizetype count)
{
    const QDateTime now = m_clock();
    const qint64 limit = m_store.state().config.maxActiveProjects;
    std::vector<Pair> pairs;
    for (const SteeringItem& item : SteeringSlices::oldestActive(items, count, now))
        if (const auto project = discovered(item.id))
            pairs.push_back({*project,
                             SteeringDecisions::made(Verdict::Park, std::nullopt,
                                                     SteeringDecisions::overLimitReason(limit, item.staleDays),
                                                     PortfolioDecision::Source::User, now)});
    if (pairs.empty())
        co_return;
    setStatus(QStringLiteral("Parking the oldest ") + QString::number(pairs.size()) + QStringLiteral("…"));
    QCoro::Task<Written> writing = writeBulk(std::move(pairs), QStringLiteral("parked"));
    co_await writing;
}

QCoro::Task<SteeringStore::Written> SteeringStore::writeBulk(std::vector<Pair> pairs, QString label)
{
    QPointer self(this);
    std::vector<PortfolioDecision> decisions;
    for (const Pair& pair : pairs)
        decisions.push_back(pair.decision);
    decisions = SteeringSlices::staggerReviews(std::move(decisions));
    std::vector<QUuid> written;
    QHash<QUuid, QString> stamps;
    QStringList failed;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const DiscoveredProject& project = pairs[i].project;
        QCoro::Task<> waiting = claim(project.id);
        co_await waiting;
        if (!self)
            co_return Written{qsizetype(written.size()), QStringLiteral("the steering has gone")};
        try {
            QCoro::Task<PortfolioDecision> writing = writeChained(project, decisions[i]);
            const PortfolioDecision decision = co_await writing;
            written.push_back(project.id);
            stamps.insert(project.id, decision.decidedAt);
        } catch (const std::exception& error) {
            failed << project.name;
            WibbeltLogger::write(lcSteering(), QtCriticalMsg,
                                 QStringLiteral("steering bulk ") + project.name + QStringLiteral(": ")
                                     + errorText(error));
        }
        if (!self)
            co_return Written{qsizetype(written.size()), QStringLiteral("the steering has gone")};
        release(project.id);
    }
    QCoro::Task<> refreshing = m_store.cache().refreshCache();
    co_await refreshing;
    if (!self)
        co_return Written{qsizetype(written.size()), QStringLiteral("the steering has gone")};
    // One project whose write failed: nothing was decided, so nothing is announced.
    if (pairs.size() == 1 && written.empty()) {
        const QString failure = statusText::notSavedPhrase(failed.join(QStringLiteral(", ")));
        m_store.reportFailure(lcSteering(), failure);
        co_return Written{0, failure};
    }
    QString text;
    if (pairs.size() == 1) {
        text = PortfolioDecision::label(decisions.front().verdict) + u' ' + label + QStringLiteral(": ")
            + pairs.front().project.name;
    } else {
        m_lastBulkIds = written;
        m_lastBulkStamps = stamps;
        QStringList parts;
        for (const auto& [verdict, count] : SteeringSlices::bulkBalance(steeringItems(), written, m_clock()))
            parts << QString::number(count) + u' ' + PortfolioDecision::label(verdict);
        text = QString::number(written.size()) + u' ' + label + QStringLiteral(": ")
            + parts.join(QStringLiteral(" · "));
    }
    std::optional<QString> failure;
    if (failed.isEmpty()) {
        setStatus(text);
    } else {
        failure = text + QStringLiteral(" · ") + statusText::notSaved(failed.join(QStringLiteral(", ")));
        m_store.reportPartlyFailed(lcSteering(), *failure);
    }
    if (pairs.size() > 1)
        Q_EMIT lastBulkChanged();
    co_return Written{qsizetype(written.size()), failure};
}

void SteeringStore::hideLastBulk()
{
    if (m_lastBulkIds.empty())
        return;
    m_lastBulkIds.clear();
    Q_EMIT lastBulkChanged();
}

void SteeringStore::clearLastBulk()
{
    if (m_lastBulkIds.empty() && m_lastBulkStamps.isEmpty())
        return;
    m_lastBulkIds.clear();
    m_lastBulkStamps.clear();
    Q_EMIT lastBulkChanged();
}

QCoro::Task<> SteeringStore::undoLastBulk()
{
    QPointer self(this);
    std::vector<BulkWork> works;
    for (const QUuid& id : m_lastBulkIds) {
        const auto decision = cachedDecision(id);
        const auto project = discovered(id);
        const QString stamp = m_lastBulkStamps.value(id);
        if (!project || !decision || decision->decidedAt != stamp)
            continue; // decided again since the batch, or gone
        works.push_back({*project, stamp});
    }
    clearLastBulk();
    if (works.empty())
        co_return;
    setStatus(QStringLiteral("Undoing ") + QString::number(works.size()) + QStringLiteral(" decisions…"));
    qsizetype undone = 0;
    QStringList failed;
    for (const BulkWork& work : works) {
        QCoro::Task<> waiting = claim(work.project.id);
        co_await waiting;
        if (!self)
            co_return;
        try {
            QCoro::Task<Undone> writing = writeUndo(work.project, work.stamp);
            const Undone result = co_await writing;
            if (result.written)
                ++undone;
        } catch (const std::exception& error) {
            failed << work.project.name;
            WibbeltLogger::write(lcSteering(), QtCriticalMsg,
                                 QStringLiteral("steering bulk undo ") + work.project.name + QStringLiteral(": ")
                                     + errorText(error));
        }
        if (!self)
            co_return;
        release(work.project.id);
    }
    QCoro::Task<> refreshing = m_store.cache().refreshCache();
    co_await refreshing;
    if (!self)
        co_return;
    if (failed.isEmpty())
        setStatus(QStringLiteral("↩︎ ") + QString::number(undone) + QStringLiteral(" decisions undone"));
    else
        setStatus(QStringLiteral("↩︎ ") + QString::number(undone) + QStringLiteral(" undone · ")
                  + statusText::failure(QStringLiteral("failed: ") + failed.join(QStringLiteral(", "))));
}

QCoro::Task<> SteeringStore::gitScan(QSet<QUuid> ids)
{
    QPointer self(this);
    ScanStore& scans = m_store.scans();
    if (m_store.state().isScanning || scans.scanTaskRunning() || ids.isEmpty())
        co_return;
    const QSet<QUuid> remembered = m_store.state().selectedProjectIds;
    m_store.set(&StoreState::selectedProjectIds, ids);
    scans.gitScanOnly();
    QPointer<ScanStore> scanner(&scans);
    while (scanner && scanner->scanTaskRunning()) {
        co_await qCoro(scanner.data(), &ScanStore::scanTaskRunningChanged);
        if (!self)
            co_return;
    }
    // Ticks the table dropped meanwhile (the user left it) stay dropped.
    if (m_store.state().selectedProjectIds == ids)
        m_store.set(&StoreState::selectedProjectIds, remembered);
}

std::optional<CostNote> SteeringStore::costNote(const QString& path) const
{
    return ProjectReadModel::costNote(m_store, path);
}

std::optional<QString> SteeringStore::costHint(const QString& path) const
{
    const std::optional<CostNote> note = costNote(path);
    return note ? std::optional(note->hint) : std::nullopt;
}

void SteeringStore::showCosts(const QString& path) const
{
    ProjectReadModel::showCosts(m_store, path);
}

void SteeringStore::watchCostNotes(QObject* context, std::function<void()> changed) const
{
    ProjectReadModel::watchCostNotes(m_store, context, std::move(changed));
}

std::optional<QString> SteeringStore::goalNote(const QString& path) const
{
    return ProjectReadModel::goalNote(m_store, path);
}

void SteeringStore::watchGoalNotes(QObject* context, std::function<void()> changed) const
{
    ProjectReadModel::watchGoalNotes(m_store, context, std::move(changed));
}

} // namespace tavrin
