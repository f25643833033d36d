/*
 * Runs the AI analyses as coroutines that wait for blocking work on the I/O pool and report their
 * course through the shared store. A run marks its project in m_state, which keeps a second run of
 * that kind away and tells the views what is going on. Deep analyses all pass through deepOne,
 * whether alone, in a batch or as a step of the full chain; the other kinds fill in a SingleRun
 * and leave the common sequence to runSingle. This object can go while a run waits, so a coroutine
 * checks its QPointer after a wait before it touches members again.
 */
#include "Tavrin/Analyses/AnalysisStore.h"
#include "Tavrin/Analyses/AnalysesLog.h"

#include "Tavrin/AI/ACPBridge.h"
#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/AnalysisInput.h"
#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/AI/CodeProbe.h"
#include "Tavrin/AI/EvaluationPrompts.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/AI/OpenCliBridge.h"
#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisPrompts.h"
#include "Tavrin/Analyses/DeepBatch.h"
#include "Tavrin/Analyses/GitStepsAhead.h"
#include "Tavrin/Analyses/ProviderNames.h"
#include "Tavrin/Analyses/SetupConsent.h"
#include "Tavrin/Analyses/TasteCalibration.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Records/GitScan.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/BoundedTaskGroup.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/ProgressRelay.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

#include <array>
#include <atomic>

namespace tavrin {

namespace {

QString noProviderText()
{
    return QStringLiteral("No AI provider — check Settings");
}

QString describe(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// The anchors of the owner's taste calibration as stored now; read for each prompt.
std::optional<QString> tasteAnchors()
{
    return TasteCalibration::storedAnchors(TasteCalibration::defaultPath());
}

// Adapts a task with a result to startTask, which takes one without. The result can be dropped
// because the runs report their own outcome; it matters only to callers that wait for it. The task
// is taken by value, so this coroutine's frame keeps it until it ends.
QCoro::Task<> withoutResult(QCoro::Task<bool> task)
{
    co_await task;
}

void log(QtMsgType type, const QString& line)
{
    WibbeltLogger::write(lcAnalyses(), type, line);
}

} // namespace

// Both registrations are made only when the place is still free, so a second instance on the same
// store leaves the first one's reading and requests in charge.
AnalysisStore::AnalysisStore(WibbeltStore& store, QObject* parent) : QObject(parent), m_store(store)
{
    if (!ProjectReadModel::find<AnalysisReading>(store))
        ProjectReadModel::forOwners(store).provide<AnalysisReading>(this);
    AnalysisDoor& door = store.attachOnce<AnalysisDoor>();
    if (!AnalysisDoor::requests(store))
        door.open(this);
}

// The stop request comes first, so that provider calls on workers, which hold a token of this
// source, can learn of it. The reading is withdrawn only if it is still this object, as another
// instance may have provided its own. Runs that are still waiting go on afterwards and find their
// QPointer null.
AnalysisStore::~AnalysisStore()
{
    m_stop.request_stop();
    AnalysisDoor::closeOn(m_store, this);
    if (ProjectReadModel::find<AnalysisReading>(m_store) == this)
        ProjectReadModel::forOwners(m_store).provide<AnalysisReading>(nullptr);
}

// The connection ends with the context object, so the callback is not called after the context has
// been destroyed.
void AnalysisStore::watchRuns(QObject* context, std::function<void()> changed) const
{
    connect(this, &AnalysisStore::runsChanged, context, std::move(changed));
}

// Provider and model choice

QString AnalysisStore::modelFor(bool deep) const
{
    return ScanStore::modelFor(m_store.state().config, deep);
}

QString AnalysisStore::providerToolName() const
{
    return ProviderNames::toolName(m_store.state().config.aiProvider);
}

QString AnalysisStore::providerDisplayName() const
{
    return ProviderNames::displayName(m_store.state().config.aiProvider);
}

// Goes by way of the tool name instead of the configured provider, so this name can differ from
// the one providerDisplayName gives.
QString AnalysisStore::agentDisplayName() const
{
    return ProviderNames::displayName(providerToolName());
}

// Shared steps

std::optional<AnalysisStore::DiscoveredProject> AnalysisStore::findProject(const QUuid& id) const
{
    // Returns a copy, so a run keeps its project even if the shared list changes while it waits.
    for (const DiscoveredProject& project : m_store.state().discoveredProjects)
        if (project.id == id)
            return project;
    return std::nullopt;
}

// Takes the mark set as a pointer to a member of the state, so one function serves all kinds of
// analysis. Setting a mark that is already as wanted changes nothing and sends no signal.
void AnalysisStore::setMark(Marks marks, const QUuid& id, bool on)
{
    QSet<QUuid>& marked = m_state.*marks;
    if (marked.contains(id) == on)
        return;
    if (on)
        marked.insert(id);
    else
        marked.remove(id);
    Q_EMIT runsChanged();
}

// A QCoro task begins to run as soon as it is created and does not end when its handle is dropped.
// The part before its first real wait has therefore already run when the starter returns.
void AnalysisStore::startTask(QCoro::Task<> task)
{
    track(std::move(task)); // runs on by itself; idle() tells when it has ended
}

// Counts the tasks that are under way. The count belongs to this object, so it is lowered only
// while the object still exists.
QCoro::Task<> AnalysisStore::track(QCoro::Task<> task)
{
    QPointer self(this);
    ++m_tasks;
    co_await task;
    if (self)
        --m_tasks;
}

// The common start of the single analyses. Marks are kept per kind, so a project may have its
// potential and its demand analysed at the same time, but not its potential twice. An id that is
// not among the discovered projects is ignored without a report.
void AnalysisStore::startMarked(Marks marks, const QUuid& id, Body body)
{
    if ((m_state.*marks).contains(id))
        return;
    const std::optional<DiscoveredProject> project = findProject(id);
    if (!project)
        return;
    // Set before the task starts, so a second request that comes in while the first one waits is
    // refused above.
    setMark(marks, id, true);
    startTask(runMarked(marks, *project, body));
}

// Takes the project by value, as the caller's copy is gone after the first wait. The mark is
// cleared whether the analysis succeeded or not, otherwise the project could not be analysed in
// this way again. The row is refreshed last, to show what was written to the record.
QCoro::Task<> AnalysisStore::runMarked(Marks marks, DiscoveredProject project, Body body)
{
    QPointer self(this);
    QCoro::Task<bool> running = (this->*body)(project);
    co_await running;
    if (!self)
        co_return;
    setMark(marks, project.id, false);
    co_await m_store.cache().refreshOne(project);
}

// Gives null in two cases: no provider could be set up, which has been reported, or this object
// has gone, which has not. Callers therefore test both self and the provider and end without a
// message of their own. The shared pointer keeps the provider alive for a worker that is still
// using it.
QCoro::Task<std::shared_ptr<AIProvider>> AnalysisStore::readyProvider()
{
    QPointer self(this);
    co_await m_store.setupProvider();
    if (!self)
        co_return std::shared_ptr<AIProvider>();
    std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    if (!provider)
        m_store.reportFailure(lcAnalyses(), noProviderText());
    co_return provider;
}

// Deep analysis of one project

void AnalysisStore::installProgress(AIProvider& provider, const QUuid& id)
{
    // The latest line wins; lines that arrive after the project's run has ended are dropped.
    const ProgressRelay<QString> relay(this, [this, id](const QString& line) {
        if (!m_state.deepAnalyzingIds.contains(id))
            return;
        // A repeated line sends no signal, which spares the views a needless update.
        if (m_state.acpProgress.value(id) == line)
            return;
        m_state.acpProgress.insert(id, line);
        Q_EMIT runsChanged();
    });
    const auto handler = [relay](const QString& line) { relay(line); };
    // Only these two bridges take a progress handler here. With another provider both casts give
    // null and the analysis runs without progress lines.
    if (auto* claude = dynamic_cast<ClaudeBridge*>(&provider))
        claude->setProgressHandler(handler);
    else if (auto* acp = dynamic_cast<ACPBridge*>(&provider))
        acp->setProgressHandler(handler);
}

// This check only saves a useless start. The mark is set later, in deepOne, after waits for the
// cache and the provider, so two quick requests can both get past this point; deepOne then turns
// the second one away.
void AnalysisStore::deepAnalyze(QUuid projectId, bool force)
{
    if (m_state.deepAnalyzingIds.contains(projectId))
        return;
    startTask(withoutResult(runDeepAnalyze(projectId, force)));
}

// True means that the project has a deep analysis in the end, either a new one or one that was
// still up to date. A run turned away because another is under way gives false. With force the
// check for staleness is left out and the provider is asked in any case.
QCoro::Task<bool> AnalysisStore::runDeepAnalyze(QUuid projectId, bool force)
{
    QPointer self(this);
    const std::optional<DiscoveredProject> project = findProject(projectId);
    if (!project)
        co_return false;
    if (!force) {
        QCoro::Task<std::vector<DiscoveredProject>> check = m_store.cache().staleProjects({*project}, ScanTier::Deep);
        const std::vector<DiscoveredProject> stale = co_await check;
        if (!self)
            co_return false;
        if (stale.empty()) {
            m_store.reportSuccess(lcAnalyses(), project->name + QStringLiteral(": deep analysis is up to date"));
            co_return true;
        }
    }
    QCoro::Task<std::shared_ptr<AIProvider>> setup = readyProvider();
    const std::shared_ptr<AIProvider> provider = co_await setup;
    if (!self || !provider)
        co_return false;
    m_store.reportStatus(lcAnalyses(), QStringLiteral("🔬 Deep analysis: ") + project->name + QStringLiteral("..."));
    QCoro::Task<DeepOutcome> analysis = deepOne(*project, provider);
    const DeepOutcome outcome = co_await analysis;
    if (!self)
        co_return false;
    // Incomplete also covers a thrown error and an empty report. The text for Unmeasured is built
    // from the cached row, which deepOne has refreshed before it returned.
    if (outcome == DeepOutcome::Done)
        m_store.reportSuccess(lcAnalyses(), QStringLiteral("Deep analysis: ") + project->name);
    else if (outcome == DeepOutcome::Incomplete)
        m_store.reportFailure(lcAnalyses(), project->name + QStringLiteral(": deep analysis incomplete — try again"));
    else if (outcome == DeepOutcome::Unmeasured)
        m_store.reportFailure(lcAnalyses(), DeepBatch::unmeasuredText(project->name, unmeasuredOf(project->id)));
    // A run that found the project already under way leaves that run's status alone.
    co_return outcome == DeepOutcome::Done;
}

// Relies on the cached row being fresh. If the row, its data or its report is missing, an empty
// report is examined instead, so the caller needs no case of its own for that.
QStringList AnalysisStore::unmeasuredOf(const QUuid& projectId) const
{
    const auto& rows = m_store.state().cachedFolders;
    const auto row = std::ranges::find(rows, projectId, &FolderCache::id);
    if (row == rows.end() || !row->data || !row->data->report)
        return DeepBatch::unmeasuredDimensions(ReEntryReport());
    return DeepBatch::unmeasuredDimensions(*row->data->report);
}

// Returns the step without running it, since scanning the repository and writing the record belong
// on a worker. Everything it needs from the configuration is copied here, on the caller's thread,
// and it does not capture this, so it can run on even after this object has gone.
std::function<GitStepResult()> AnalysisStore::gitStep(const DiscoveredProject& project) const
{
    return [scanner = m_store.scanner(), project, workingStyle = m_store.state().config.workingStyle,
            promptTemplate = m_store.state().config.reentryPromptTemplate] {
        // The scan is persisted before the input is built, so the provider gets the record with
        // the new git data in it. The fingerprint of the same scan travels along and later stamps
        // the analysis, which ties the stamp to the state that was analysed and not to the state
        // at the time of storing.
        const GitScan scan = GitScan::of(project.path);
        const WibbeltData record = scanner->persistGit(scan.summary, project);
        return GitStepResult{AnalysisInput::fromRecord(json::compact(record.toJson()), workingStyle, promptTemplate),
                             scan.fingerprint};
    };
}

// Analyses one project in three steps on workers: git step, provider call, storing. Errors are
// caught here and become an outcome, so one failing project does not end the batch it belongs to.
// Without a turn from a batch it makes its own git step.
QCoro::Task<AnalysisStore::DeepOutcome> AnalysisStore::deepOne(DiscoveredProject project,
                                                               std::shared_ptr<AIProvider> provider, BatchTurn turn)
{
    QPointer self(this);
    // The mark belongs to the run that set it: a second run of the same project leaves it alone.
    if (m_state.deepAnalyzingIds.contains(project.id))
        co_return DeepOutcome::AlreadyRunning;
    // There is no wait between the check above and this line, so two runs on the same thread
    // cannot both get through.
    setMark(&AnalysisState::deepAnalyzingIds, project.id, true);
    installProgress(*provider, project.id);

    // Scanner, model and stop token are fetched while this object surely exists. The steps below
    // then use only local copies, so a report that still arrives after this object has gone is
    // stored all the same.
    const std::shared_ptr<ProjectScanner> scanner = m_store.scanner();
    const QString model = modelFor(true);
    const std::stop_token stop = m_stop.get_token();
    // The starting value stands for every way out that stores no deep result: an exception or an
    // empty report leaves it untouched.
    DeepOutcome outcome = DeepOutcome::Incomplete;
    // Carried out of the catch block, because passing the error to the hooks needs the store and
    // so has to wait for the check of self.
    std::optional<QString> failure;
    try {
        // The step taken ahead is waited for on a worker, as the step itself would run there.
        const std::function<GitStepResult()> refreshGit = turn.gitStep
            ? std::function<GitStepResult()>([step = *turn.gitStep] { return step.get(); })
            : gitStep(project);
        const GitStepResult step = co_await runOnIoPool(refreshGit);
        const std::function<ReEntryReport()> analyze = [provider, input = step.input, model, stop] {
            return provider->analyze(input, model, true, stop);
        };
        // Tells the batch that this project's git step is over and the provider's turn begins. The
        // check of self is needed because the batch's git steps are created through this object.
        if (turn.asking && self)
            turn.asking();
        const ReEntryReport report = co_await runOnIoPool(analyze);
        // Used for the log line only, where a missing score shows as 0.
        const QString score = QString::number(report.overallGemScore.value_or(0));
        if (DeepBatch::isEmptyReport(report)) {
            log(QtCriticalMsg,
                QStringLiteral("deep ") + project.name
                    + QStringLiteral(": empty report from provider — existing analysis kept"));
        } else {
            const QStringList unmeasured = DeepBatch::unmeasuredDimensions(report);
            const bool deepFields = DeepBatch::hasDeepFields(report);
            // Without its maturity dimensions the analysis is kept but not stamped deep, so that
            // the next run asks again.
            const bool deep = deepFields && unmeasured.isEmpty();
            // Scores, report and stamps in one write, the stamps from the git step's fingerprint.
            const std::function<void()> storeReport = [scanner, project, report, deep, seen = step.seen] {
                scanner->storeAnalysis(project, report, false,
                                       deep ? std::vector{ScanTier::Fast, ScanTier::Deep} : std::vector{ScanTier::Fast},
                                       seen);
            };
            co_await runOnIoPool(storeReport);
            // An analysis not stamped deep is a warning; the log draws no mark for it.
            log(deep ? QtInfoMsg : QtWarningMsg,
                (deep ? statusText::success(QStringLiteral("deep ")) : QStringLiteral("deep ")) + project.name
                    + QStringLiteral(": score=") + score + QStringLiteral(" deepFields=")
                    + (deepFields ? QStringLiteral("true") : QStringLiteral("false"))
                    + (deepFields && !deep ? QStringLiteral(" unmeasured=") + unmeasured.join(u',') : QString()));
            // Three results for a report that was stored: deep fields and all dimensions measured
            // give Done; deep fields with, say, two dimensions unmeasured give Unmeasured; no deep
            // fields give Incomplete. Only Done carries the deep stamp, so in the other two cases
            // the project still counts as not deeply analysed.
            outcome = deep ? DeepOutcome::Done : deepFields ? DeepOutcome::Unmeasured : DeepOutcome::Incomplete;
        }
    } catch (const std::exception& error) {
        log(QtCriticalMsg, QStringLiteral("deep ") + project.name + QStringLiteral(": ") + describe(error));
        failure = QStringLiteral("deep scan ") + project.name + QStringLiteral(": ") + describe(error);
    }
    if (!self)
        co_return outcome;
    if (failure)
        m_store.hooks().trackError(*failure);
    // Removed before the mark, so the one signal that setMark sends covers both changes. Lines
    // that come in later find no mark and are dropped.
    m_state.acpProgress.remove(project.id);
    setMark(&AnalysisState::deepAnalyzingIds, project.id, false);
    // Waited for before returning, because the caller may read the cached row to name the
    // unmeasured dimensions.
    co_await m_store.cache().refreshOne(project);
    co_return outcome;
}

// Batches

void AnalysisStore::deepAnalyzeSelected(bool force)
{
    // The batch is put together from the selection as it stands now; selecting other projects
    // later does not change a batch that has started.
    const StoreState& shared = m_store.state();
    if (shared.selectedProjectIds.isEmpty())
        return;
    startTask(
        withoutResult(runDeepBatch(DeepBatch::selected(shared.discoveredProjects, shared.selectedProjectIds), force)));
}

// Does nothing while a scan is running. An empty batch is reported as a success, as there is
// nothing left to do: with a minimum of 70 the text says that all projects above gem 70 already
// have a deep analysis.
void AnalysisStore::deepAnalyzeAboveThreshold(qint64 minGem, bool force)
{
    const StoreState& shared = m_store.state();
    if (shared.isScanning)
        return;
    std::vector<DiscoveredProject> batch = DeepBatch::aboveThreshold(shared.cachedFolders, shared.discoveredProjects,
                                                                     minGem);
    if (batch.empty()) {
        m_store.reportSuccess(lcAnalyses(),
                              QStringLiteral("All projects above gem %1 already have a deep analysis").arg(minGem));
        return;
    }
    startTask(withoutResult(runDeepBatch(std::move(batch), force)));
}

// Analyses several projects with a limited number at a time. The result says that the batch came
// to its end, not that each project succeeded: it is true even if some failed or nothing was
// stale, and false without a provider or when this object has gone.
QCoro::Task<bool> AnalysisStore::runDeepBatch(std::vector<DiscoveredProject> batch, bool force)
{
    QPointer self(this);
    QCoro::Task<std::shared_ptr<AIProvider>> setup = readyProvider();
    const std::shared_ptr<AIProvider> provider = co_await setup;
    if (!self || !provider)
        co_return false;
    // With force this stays the whole batch; otherwise the check below narrows it to the stale
    // projects. The start text gets both counts, while progress is counted against the narrowed
    // one.
    std::vector<DiscoveredProject> work = batch;
    if (!force) {
        QCoro::Task<std::vector<DiscoveredProject>> check = m_store.cache().staleProjects(batch, ScanTier::Deep);
        work = co_await check;
        if (!self)
            co_return false;
    }
    const qsizetype total = qsizetype(work.size());
    m_store.reportStatus(lcAnalyses(), DeepBatch::startText(qsizetype(batch.size()), total, force));
    if (work.empty())
        co_return true;

    // Shared by all lanes. They change it only between their waits, on the thread they resume on,
    // so plain counters are enough.
    const auto tally = std::make_shared<Tally>();
    const auto ahead = std::make_shared<GitStepsAhead>(
        work, DeepBatch::lanes, [this](const DiscoveredProject& project) { return gitStep(project); });
    // Runs at most DeepBatch::lanes projects side by side. The same number is given to
    // GitStepsAhead above.
    BoundedTaskGroup lanes(DeepBatch::lanes);
    // The lambda is not a coroutine itself. It passes its captures to runLane by value, whose
    // frame then owns them, so the lane does not depend on how long the lambda lives.
    for (const DiscoveredProject& project : work)
        lanes.add(
            [this, project, provider, tally, total, ahead] { return runLane(project, provider, tally, total, ahead); });
    co_await lanes.run();
    if (!self)
        co_return false;
    // Skipped projects do not count as processed: of 10 projects with 2 failed and 1 skipped, the
    // text gets 9, 2 and 1.
    const QString end = DeepBatch::endText(total - tally->skipped, tally->failed, tally->skipped);
    if (tally->failed > 0)
        m_store.reportPartlyFailed(lcAnalyses(), end);
    else
        m_store.reportStatus(lcAnalyses(), end);
    co_return true;
}

// Takes one project of the batch through deepOne and adds its outcome to the tally. Messages about
// a single project's result are left to the log, while the status line shows the progress of the
// batch.
QCoro::Task<> AnalysisStore::runLane(DiscoveredProject project, std::shared_ptr<AIProvider> provider,
                                     std::shared_ptr<Tally> tally, qsizetype total,
                                     std::shared_ptr<GitStepsAhead> ahead)
{
    QPointer self(this);
    // Absent when no step was prepared for this project; deepOne then makes its own.
    const std::optional<std::shared_future<GitStepResult>> step = ahead->take(project.id);
    QCoro::Task<DeepOutcome> analysis = deepOne(project, provider,
                                                {step, [ahead, id = project.id] { ahead->asking(id); }});
    const DeepOutcome outcome = co_await analysis;
    // deepOne returns before it uses the step when the project is already being analysed, so
    // nobody else would wait for it. The wait blocks and therefore runs on a worker.
    if (step && outcome == DeepOutcome::AlreadyRunning) {
        // Its step ran ahead for nothing: it ends before the batch does.
        const std::function<void()> settle = [step = *step] { step.wait(); };
        co_await runOnIoPool(settle);
    }
    if (!self)
        co_return;
    // Counts failed and skipped projects too, so the progress shown reaches the total, for example
    // 10/10, at the end of the batch.
    ++tally->done;
    tally->failed += outcome == DeepOutcome::Incomplete || outcome == DeepOutcome::Unmeasured ? 1 : 0;
    tally->skipped += outcome == DeepOutcome::AlreadyRunning ? 1 : 0;
    m_store.reportStatus(lcAnalyses(), QStringLiteral("🔬 Deep analysis: %1/%2").arg(tally->done).arg(total));
}

// Starters of the single analyses

void AnalysisStore::analyzePotential(QUuid projectId)
{
    // Each starter pairs a set of marks with the body that does the work. The two have to belong
    // together, otherwise the views show the wrong analysis as running and the guard against a
    // second run watches the wrong set.
    startMarked(&AnalysisState::analyzingPotentialIds, projectId, &AnalysisStore::doAnalyzePotential);
}

void AnalysisStore::analyzeImplementation(QUuid projectId)
{
    startMarked(&AnalysisState::implementingIds, projectId, &AnalysisStore::doAnalyzeImplementation);
}

void AnalysisStore::validateDemand(QUuid projectId)
{
    startMarked(&AnalysisState::validatingDemandIds, projectId, &AnalysisStore::doValidateDemand);
}

void AnalysisStore::analyzeMarketing(QUuid projectId)
{
    startMarked(&AnalysisState::marketingIds, projectId, &AnalysisStore::doAnalyzeMarketing);
}

void AnalysisStore::runSetupCheck(QUuid projectId)
{
    startMarked(&AnalysisState::setupCheckIds, projectId, &AnalysisStore::doSetupCheck);
}

// One analysis of one project

// The steps that differ between the analyses of one project; runSingle() does the rest.
template <typename Result>
struct AnalysisStore::SingleRun {
    // Ends in a space, as the name follows directly: "potential " and a project called Demo give
    // "potential Demo: " and then the error.
    QString logPrefix; // before the name in the "ERROR" line of a thrown failure
    QString startText; // the status while it runs
    // After the provider set-up, before anything is asked; false ends the run (it said why).
    std::function<QCoro::Task<bool>()> mayStart;
    // On a worker: asks the provider; absent when no readable result came back.
    std::function<std::optional<Result>(AIProvider& provider, const QString& model, std::stop_token stop)> ask;
    // On the GUI thread, when `ask` gave nothing: status (and log) of an unreadable answer.
    std::function<void()> unreadable;
    // On a worker: stores the result in the record.
    std::function<void(ProjectScanner& scanner, const Result& result)> write;
    // Called after the result has been stored, so the text may claim success.
    std::function<QString(const Result& result)> doneText;
};

// The common course of a single analysis: provider, permission, question, storing, report. It
// gives true only once the result is stored. All members of the run except mayStart have to be
// set, as they are called without a check and an empty std::function throws.
template <typename Result>
QCoro::Task<bool> AnalysisStore::runSingle(DiscoveredProject project, SingleRun<Result> run)
{
    QPointer self(this);
    QCoro::Task<std::shared_ptr<AIProvider>> setup = readyProvider();
    const std::shared_ptr<AIProvider> provider = co_await setup;
    if (!self || !provider)
        co_return false;
    // Asked after the provider is ready, so the user is not troubled with a question when the
    // analysis could not run anyway.
    if (run.mayStart) {
        QCoro::Task<bool> asking = run.mayStart();
        const bool mayStart = co_await asking;
        if (!self || !mayStart)
            co_return false;
    }
    m_store.reportStatus(lcAnalyses(), run.startText);
    const std::shared_ptr<ProjectScanner> scanner = m_store.scanner();
    const QString model = modelFor(true);
    const std::stop_token stop = m_stop.get_token();
    std::optional<Result> result;
    try {
        // The function is copied into the closure together with the provider, so the worker holds
        // all it uses and does not reach into this coroutine's frame.
        const std::function<std::optional<Result>()> ask = [provider, model, stop, ask = run.ask] {
            return ask(*provider, model, stop);
        };
        result = co_await runOnIoPool(ask);
        // Unlike in deepOne, an answer that arrives after this object has gone is not stored. The
        // check also has to come before unreadable, whose callbacks use this object.
        if (!self)
            co_return false;
        if (!result) {
            run.unreadable();
            co_return false;
        }
        const std::function<void()> write = [scanner, result, write = run.write] { write(*scanner, *result); };
        co_await runOnIoPool(write);
    } catch (const std::exception& error) {
        // The line shows the error's first words; the log keeps it whole.
        if (self)
            m_store.reportFailure(lcAnalyses(),
                                  project.name + QStringLiteral(": ") + text::graphemePrefix(describe(error), 40),
                                  run.logPrefix + project.name + QStringLiteral(": ") + describe(error), QtCriticalMsg);
        co_return false;
    }
    if (!self)
        co_return false;
    m_store.reportStatus(lcAnalyses(), run.doneText(*result));
    co_return true;
}

// The phrase is meant for the status, the optional warning for the log. The audit and the demand
// validation pass no warning.
void AnalysisStore::unreadable(const QString& name, const QString& phrase, const std::optional<QString>& warning)
{
    m_store.reportFailure(lcAnalyses(), name + QStringLiteral(": ") + phrase, warning.value_or(QString()));
}

// Potential assessment

QCoro::Task<bool> AnalysisStore::doAnalyzePotential(DiscoveredProject project)
{
    SingleRun<PotentialAssessment> run;
    run.logPrefix = QStringLiteral("potential ");
    run.startText = QStringLiteral("✨ Potential: ") + project.name + QStringLiteral("…");
    // Runs on a worker, because gathering the context reads the project's folder and the provider
    // call blocks. It works on its own copy of the project and does not capture this.
    run.ask = [project](AIProvider& provider, const QString& model, std::stop_token stop) {
        const QString context = ProjectContext::gather(project.path).combined(12000);
        const QString stance = EvaluationPrompts::calibratedStance(tasteAnchors());
        const QString answer = provider.complete(AnalysisPrompts::potential(project.name, stance, context), model,
                                                 std::move(stop));
        return JSONRepair::decode<PotentialAssessment>(answer);
    };
    run.unreadable = [this, name = project.name] {
        unreadable(name, QStringLiteral("potential not readable"),
                   QStringLiteral("analyzePotential: unparseable result for ") + name);
    };
    run.write = [project](ProjectScanner& scanner, const PotentialAssessment& assessment) {
        scanner.updatePotential(project, assessment);
    };
    run.doneText = [name = project.name](const PotentialAssessment&) -> QString {
        return statusText::success(QStringLiteral("Potential analyzed: ") + name);
    };
    // This function is not a coroutine: it fills in the run, moves it into runSingle and returns
    // that task. The run then lives in runSingle's frame for as long as it is needed.
    return runSingle(project, std::move(run));
}

// Implementation audit and demand validation

QCoro::Task<bool> AnalysisStore::doAnalyzeImplementation(DiscoveredProject project)
{
    SingleRun<ImplementationAudit> run;
    run.logPrefix = QStringLiteral("implementation ");
    run.startText = QStringLiteral("🔬 Implementation audit: ") + project.name + QStringLiteral("…");
    // Only the path is handed over; prompt and decoding are the provider's part here, unlike in
    // the potential assessment, where this store does both.
    run.ask = [path = project.path](AIProvider& provider, const QString& model, std::stop_token stop) {
        return provider.implementationAudit(path, model, std::move(stop));
    };
    run.unreadable = [this, name = project.name] { unreadable(name, QStringLiteral("audit not readable")); };
    run.write = [project](ProjectScanner& scanner, const ImplementationAudit& audit) {
        scanner.updateImplementation(project, audit);
    };
    run.doneText = [name = project.name](const ImplementationAudit&) -> QString {
        return statusText::success(QStringLiteral("Implementation rated: ") + name);
    };
    return runSingle(project, std::move(run));
}

QCoro::Task<bool> AnalysisStore::doValidateDemand(DiscoveredProject project)
{
    SingleRun<DemandVerdict> run;
    run.logPrefix = QStringLiteral("demand ");
    run.startText = QStringLiteral("💡 Worth it? — ") + project.name + QStringLiteral("…");
    // The taste anchors are read inside the closure, so the file access happens on the worker and
    // the current calibration is used.
    run.ask = [path = project.path](AIProvider& provider, const QString& model, std::stop_token stop) {
        return provider.demandVerdict(path, tasteAnchors(), model, std::move(stop));
    };
    run.unreadable = [this, name = project.name] { unreadable(name, QStringLiteral("no assessment")); };
    run.write = [project](ProjectScanner& scanner, const DemandVerdict& verdict) {
        scanner.updateDemand(project, verdict);
    };
    run.doneText = [name = project.name](const DemandVerdict& verdict) -> QString {
        return statusText::success(QStringLiteral("Assessment: ") + name + QStringLiteral(" — ") + verdict.verdict);
    };
    return runSingle(project, std::move(run));
}

// Marketing strategy

QCoro::Task<bool> AnalysisStore::doAnalyzeMarketing(DiscoveredProject project)
{
    // The cached row is read once, before the waits.
    std::optional<WibbeltData> record;
    // If no row matches, the record stays absent and the prompt is written without vision and
    // business data.
    for (const FolderCache& row : m_store.state().cachedFolders)
        if (row.id == project.id) {
            record = row.data;
            break;
        }
    // Carries the length of an unreadable answer from the worker, where it is known, to the
    // callback that reports it. Both closures share ownership, as either may be the last one to
    // go.
    const auto answerLength = std::make_shared<std::atomic<qsizetype>>(0);
    SingleRun<MarketingStrategy> run;
    run.logPrefix = QStringLiteral("marketing ");
    run.startText = QStringLiteral("📣 Marketing: ") + project.name + QStringLiteral("…");
    run.ask = [project, record, answerLength](AIProvider& provider, const QString& model, std::stop_token stop) {
        const QString vision = AnalysisPrompts::marketingVision(record);
        // The search words come from the project's name and its vision. The signals found serve
        // twice: they are quoted in the prompt and later stored with the strategy.
        const std::optional<QString> signals = OpenCliBridge::marketSignals(
            OpenCliBridge::keywords(project.name + QLatin1Char(' ') + vision));
        const QString context = ProjectContext::gather(project.path).combined(6000);
        const QString answer = provider.complete(AnalysisPrompts::marketing(project.name, record, signals, context),
                                                 model, std::move(stop));
        std::optional<MarketingStrategy> strategy = JSONRepair::decode<MarketingStrategy>(answer);
        if (!strategy) {
            // Kept for diagnosis in the cache folder, readable by the owner only.
            ACPBridge::dumpRaw(answer, QStringLiteral("wibbelt-marketing-raw.txt"));
            // Counted in graphemes, so a character made of several code units counts once. It is
            // set only on this path, the only one after which the number is read.
            answerLength->store(text::graphemeCount(answer));
            return strategy;
        }
        strategy->marktsignale = signals; // the signals found, never the model's own
        return strategy;
    };
    run.unreadable = [this, name = project.name, answerLength] {
        unreadable(name, QStringLiteral("strategy not readable"),
                   QStringLiteral("analyzeMarketing: unparseable result for %1 (%2 chars)")
                       .arg(name)
                       .arg(answerLength->load()));
    };
    run.write = [project](ProjectScanner& scanner, const MarketingStrategy& strategy) {
        scanner.updateMarketing(project, strategy);
    };
    run.doneText = [name = project.name](const MarketingStrategy&) -> QString {
        return statusText::success(QStringLiteral("Marketing strategy: ") + name);
    };
    return runSingle(project, std::move(run));
}

// Setup check

QCoro::Task<bool> AnalysisStore::confirmSetup(DiscoveredProject project)
{
    QPointer self(this);
    // An agreement stored earlier for this path is enough, so the user is not asked again.
    const std::function<bool()> given = [path = project.path] {
        return SetupConsent::isGiven(Defaults::standard(), path);
    };
    bool confirmed = co_await runOnIoPool(given);
    // Without an installed way to ask, the answer stays no and the check does not run.
    if (!confirmed && self && m_confirmSetup) {
        // A copy, so the function being waited for stays alive even if another one is installed
        // meanwhile or this object goes.
        const SetupConfirmation ask = m_confirmSetup;
        QCoro::Task<bool> asking = ask(project);
        confirmed = co_await asking;
        // Needs no member, so an agreement is remembered even if this object went while the
        // question was open. If saving fails, the agreement still holds for this run.
        if (confirmed) {
            const std::function<bool()> remember = [path = project.path] {
                Defaults defaults = Defaults::standard();
                return SetupConsent::give(defaults, path);
            };
            if (!co_await runOnIoPool(remember))
                log(QtWarningMsg,
                    QStringLiteral("setupCheck: consent for ") + project.name
                        + QStringLiteral(" not saved; asked again next time"));
        }
    }
    // The only message of a refusal; runSingle ends without one of its own.
    if (self && !confirmed)
        m_store.reportStatus(lcAnalyses(),
                             QStringLiteral("⏸ Setup check ") + project.name + QStringLiteral(": not confirmed"));
    co_return confirmed;
}

QCoro::Task<bool> AnalysisStore::doSetupCheck(DiscoveredProject project)
{
    QPointer self(this);
    const std::function<bool()> probe = [path = project.path] { return CodeProbe::hasCode(path, 5); };
    const bool hasCode = co_await runOnIoPool(probe);
    if (!self)
        co_return false;
    // A folder without code gets its verdict right here, without a provider and without asking the
    // user for consent.
    if (!hasCode) {
        const SetupCheck none{QStringLiteral("none"),
                              QStringLiteral("Nothing to start yet: this repo holds documents, no code."), std::nullopt,
                              std::nullopt};
        // The error is caught on the worker, so a failed write does not end the coroutine. The
        // returned value is not used.
        const std::function<bool()> write = [scanner = m_store.scanner(), project, none] {
            try {
                scanner->updateSetupCheck(project, none);
                return true;
            } catch (const std::exception&) {
                return false; // the verdict stands all the same
            }
        };
        co_await runOnIoPool(write);
        if (self)
            m_store.reportStatus(lcAnalyses(),
                                 AnalysisPrompts::setupCheckIcon(none.status) + QStringLiteral(" Setup check ")
                                     + project.name + QStringLiteral(": no code yet"));
        // Counts as a success, since "nothing to start yet" is a valid result of the check.
        co_return true;
    }
    SingleRun<SetupCheck> run;
    run.logPrefix = QStringLiteral("setupCheck ");
    run.startText = QStringLiteral("🧪 Setup check: ") + project.name + QStringLiteral(" — starting…");
    // The agent installs and builds inside the folder: only once the user agreed for this project.
    run.mayStart = [this, project] { return confirmSetup(project); };
    run.ask = [path = project.path](AIProvider& provider, const QString& model, std::stop_token stop) {
        return JSONRepair::decode<SetupCheck>(
            provider.completeIn(path, AnalysisPrompts::setupCheck(path), model, std::move(stop)));
    };
    run.unreadable = [this, name = project.name] {
        unreadable(name, QStringLiteral("setup check not readable"),
                   QStringLiteral("setupCheck: unparseable result for ") + name);
    };
    run.write = [project](ProjectScanner& scanner, const SetupCheck& check) {
        scanner.updateSetupCheck(project, check);
    };
    // The icon follows the agent's status word, and its summary is cut to 60 graphemes to fit the
    // status line. A green check of a project called Demo reads "🟢 Setup check Demo: " and then
    // the summary.
    run.doneText = [name = project.name](const SetupCheck& check) -> QString {
        return AnalysisPrompts::setupCheckIcon(check.status) + QStringLiteral(" Setup check ") + name
            + QStringLiteral(": ") + text::graphemePrefix(check.summary, 60);
    };
    QCoro::Task<bool> checking = runSingle(project, std::move(run));
    // Because of its waits this function is a coroutine and cannot simply return runSingle's task
    // as the other analyses do.
    co_return co_await checking;
}

// Full analysis chain

void AnalysisStore::runFullAnalysis(QUuid projectId)
{
    if (m_state.fullAnalysisIds.contains(projectId))
        return;
    const std::optional<DiscoveredProject> project = findProject(projectId);
    if (!project)
        return;
    // The time of the previous chain goes when a new one starts, so it cannot be taken for the
    // result of this one. It is removed before the mark is set, so the signal covers both.
    m_state.fullAnalysisDoneAt.remove(projectId);
    setMark(&AnalysisState::fullAnalysisIds, projectId, true);
    startTask(doFullAnalysis(*project));
}

QCoro::Task<> AnalysisStore::doFullAnalysis(DiscoveredProject project)
{
    QPointer self(this);
    using Step = std::pair<QString, std::function<QCoro::Task<bool>()>>;
    // Each step is a function, so it starts only when its turn comes and not when the list is
    // built. The deep analysis is forced and runs even if it is up to date. The bodies are called
    // directly instead of through their starters, because the chain has to wait for each result.
    // The setup check is not part of the chain.
    const std::array<Step, 5> steps{{
        {QStringLiteral("Deep analysis"), [this, project] { return runDeepAnalyze(project.id, true); }},
        {QStringLiteral("Potential"), [this, project] { return doAnalyzePotential(project); }},
        {QStringLiteral("Implementation audit"), [this, project] { return doAnalyzeImplementation(project); }},
        {QStringLiteral("Worth It?"), [this, project] { return doValidateDemand(project); }},
        {QStringLiteral("Marketing"), [this, project] { return doAnalyzeMarketing(project); }},
    }};
    qsizetype succeeded = 0;
    for (size_t index = 0; index < steps.size(); ++index) {
        // The counting starts at 1 for the reader: index 1 gives "2/5: Potential".
        const QString stepText = QStringLiteral("%1/%2: ").arg(index + 1).arg(steps.size()) + steps[index].first;
        m_state.fullAnalysisStep.insert(project.id, stepText);
        Q_EMIT runsChanged();
        m_store.reportStatus(lcAnalyses(), QStringLiteral("🧠 Full analysis ") + stepText + QStringLiteral("…"));
        QCoro::Task<bool> step = steps[index].second();
        const bool ok = co_await step;
        if (!self)
            co_return;
        // A failed step does not stop the chain, as the later ones can still bring a result.
        succeeded += ok ? 1 : 0;
    }
    // With 3 of 5 steps succeeded, failed is 2 and the text ends in "2 of 5 steps failed". A deep
    // analysis that was already running elsewhere counts as failed here, because runDeepAnalyze
    // gives false for it.
    const qsizetype failed = qsizetype(steps.size()) - succeeded;
    if (failed == 0)
        m_store.reportSuccess(lcAnalyses(), QStringLiteral("Full analysis done: ") + project.name);
    else if (succeeded > 0)
        m_store.reportFailure(lcAnalyses(),
                              QStringLiteral("Full analysis done: %1, %2 of %3 steps failed")
                                  .arg(project.name)
                                  .arg(failed)
                                  .arg(steps.size()));
    else
        m_store.reportFailure(lcAnalyses(), QStringLiteral("Full analysis failed: ") + project.name);
    // The step, the done time and the mark end together, as one change.
    m_state.fullAnalysisStep.remove(project.id);
    // The done time tells that the chain brought something new; a chain of failures sets none.
    if (succeeded > 0)
        m_state.fullAnalysisDoneAt.insert(project.id, m_store.now());
    m_state.fullAnalysisIds.remove(project.id);
    Q_EMIT runsChanged();
    // The single bodies do not refresh the row when they are called directly, so the chain does it
    // once at its end.
    co_await m_store.cache().refreshOne(project);
}

} // namespace tavrin
