/*
 * Asks an AI provider for the projects' vocabulary in batches and stores the answers in the book.
 * The page's commands go through startTask() and runTask() to buildProjectVocabulary(), which
 * buildForMaintenance() calls directly. The build lets runGroup() ask several batches at once,
 * saves after each group and checks stopAsked() before the next. m_building marks any build,
 * m_taskRunning only one begun by startTask(). The object can be destroyed during a wait, so the
 * coroutines test a QPointer afterwards before they touch members.
 */
#include "Tavrin/Callouts/VocabularyBuilder.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/ProjectVocabulary.h"
#include "Tavrin/Callouts/RoutingLog.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/BoundedTaskGroup.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

VocabularyBuilder::VocabularyBuilder(CalloutStore& callouts) : m_callouts(callouts)
{
}

// Asks the calls that hold a token of this source to stop. Their coroutines then find the QPointer
// empty and leave.
VocabularyBuilder::~VocabularyBuilder()
{
    m_stop.request_stop();
}

qsizetype VocabularyBuilder::projectsWithVocabulary() const
{
    return ProjectVocabulary::projectsWithVocabulary(m_callouts.store().state().cachedFolders,
                                                     m_callouts.para().book());
}

qsizetype VocabularyBuilder::projectsWithoutVocabulary() const
{
    return qsizetype(m_callouts.store().state().cachedFolders.size()) - projectsWithVocabulary();
}

// A call while a build runs returns at once; it is neither queued nor reported to the caller.
QCoro::Task<> VocabularyBuilder::buildProjectVocabulary(bool force, std::optional<QSet<QString>> only,
                                                        qsizetype maxBatches)
{
    if (m_building)
        co_return;
    // While this is set no other build starts, so the returns below go through finish() first.
    // Only where the object itself is gone is that left out.
    m_building = true;
    m_cancelRequested = false; // a cancel never outlives the run it was meant for
    if (!m_taskRunning)
        m_stop = std::stop_source(); // a direct run is stopped by the cancel flag only
    Q_EMIT changed();
    QPointer self(this);
    QCoro::Task<std::shared_ptr<AIProvider>> ready = m_callouts.readyProvider();
    const std::shared_ptr<AIProvider> provider = co_await ready;
    if (!self)
        co_return;
    WibbeltStore& store = m_callouts.store();
    if (!provider) {
        finish();
        co_return;
    }
    pruneVocabulary();
    const std::vector<std::vector<FolderCache>> batches = ProjectVocabulary::batches(
        store.state().cachedFolders, m_callouts.para().book(), force, only, maxBatches);
    if (batches.empty()) {
        finish();
        co_return;
    }
    // Counts projects and not batches, the same unit in which runGroup() moves the progress on.
    qint64 total = 0;
    for (const auto& batch : batches)
        total += qint64(batch.size());
    m_progress = VocabProgress{0, total, m_callouts.store().now()};
    Q_EMIT changed();
    const QString model = ScanStore::modelFor(store.state().config, false);
    bool saved = true;
    // A stop is noticed here only between groups. If batchesInFlight is 3, seven batches run as
    // groups from positions 0, 3 and 6, the last with one batch.
    for (size_t position = 0; position < batches.size() && !stopAsked();) {
        const size_t end = std::min(batches.size(), position + size_t(ProjectVocabulary::batchesInFlight));
        QCoro::Task<> group = runGroup({batches.begin() + qsizetype(position), batches.begin() + qsizetype(end)},
                                       qsizetype(position), model);
        co_await group;
        if (!self)
            co_return;
        // savePara() stands first so that it runs even after an earlier save failed. With the
        // operands swapped, one failure would skip the saves of all later groups.
        saved = m_callouts.para().savePara() && saved; // what is done stays, whatever stops the run later
        position = end;
    }
    if (saved) // else the warning of the failed save stays on the status line
        announceEnd();
    finish();
}

// firstIndex is the group's position in the whole run, so the log counts on across groups: with
// firstIndex 3, the second batch of the group is logged as batch 5.
QCoro::Task<> VocabularyBuilder::runGroup(std::vector<std::vector<FolderCache>> group, qsizetype firstIndex,
                                          QString model)
{
    QPointer self(this);
    const std::shared_ptr<AIProvider> provider = m_callouts.store().aiProvider();
    BoundedTaskGroup calls{int(ProjectVocabulary::batchesInFlight)};
    for (size_t i = 0; i < group.size(); ++i) {
        const qsizetype index = firstIndex + qsizetype(i);
        std::vector<FolderCache> batch = group.at(i);
        calls.add([this, self, provider, model, index, batch,
                   user = m_callouts.store().state().config.userNameOrAccount(),
                   stop = m_stop.get_token()]() -> QCoro::Task<> {
            std::vector<ProjectVocabulary::Subject> subjects;
            for (const FolderCache& project : batch)
                subjects.push_back(ProjectVocabulary::subject(project));
            // Runs on the I/O pool, away from this object's thread, so it works on its own copies
            // and never touches this. The readme files are read here as well, to keep that file
            // work off the calling thread. It is mutable because it fills in the subjects it
            // holds.
            auto ask = [provider, model, subjects, user, stop]() mutable {
                for (ProjectVocabulary::Subject& subject : subjects)
                    subject.readme = ProjectVocabulary::readReadme(subject.path);
                return provider->complete(ProjectVocabulary::vocabularyPrompt(subjects, user), model, stop);
            };
            std::optional<QString> answer;
            try {
                answer = co_await runOnIoPool(std::move(ask));
            } catch (const std::exception&) {
                answer.reset(); // a failed or cancelled call counts as a batch without an answer
            }
            if (!self)
                co_return;
            // The batch goes to store() even without an answer, so store() gets the projects that
            // were asked about and not only those that got words.
            const QMap<QString, ProjectVocabulary::Words> words = ProjectVocabulary::parseVocabulary(
                answer.value_or(QString()));
            const QDateTime now = m_callouts.store().now();
            m_callouts.para().changePara([&](ParaBook& book) { ProjectVocabulary::store(book, batch, words, now); },
                                         false);
            if (!answer)
                WibbeltLogger::write(lcRouting(), QtInfoMsg,
                                     QStringLiteral("Project vocabulary: batch ") + QString::number(index + 1)
                                         + QStringLiteral(" without an answer"));
            // A batch without an answer counts as well, so the progress can still reach its total.
            if (m_progress)
                m_progress->done += qint64(batch.size());
            Q_EMIT changed();
        });
    }
    QCoro::Task<> run = calls.run();
    co_await run;
}

// Leaves m_taskRunning unset, so a cancel reaches this run through the flag alone: calls already
// under way finish, and no further group starts.
QCoro::Task<> VocabularyBuilder::buildForMaintenance()
{
    return buildProjectVocabulary(false, std::nullopt, ProjectVocabulary::maintenanceBatches);
}

// A tight limit is reported first, even after a cancel. Otherwise a cancelled run says nothing
// here, as cancelVocabulary() has already reported it. The number given is that of all entries in
// the book, not of those made in this run.
void VocabularyBuilder::announceEnd()
{
    WibbeltStore& store = m_callouts.store();
    if (claudeLimitTight(store))
        store.reportStatus(lcRouting(), QStringLiteral("Project vocabulary waits — Claude limit almost reached"));
    else if (!m_cancelRequested && !m_stop.stop_requested())
        store.reportStatus(lcRouting(),
                           QStringLiteral("📚 Project vocabulary: ")
                               + QString::number(m_callouts.para().book().vocab.size()) + QStringLiteral(" projects"));
}

void VocabularyBuilder::startVocabulary()
{
    startTask(false, std::nullopt);
}

void VocabularyBuilder::rebuildAllVocabulary()
{
    startTask(true, std::nullopt);
}

// Force stays off and the project is named through only, so ProjectVocabulary::batches() decides
// whether one that already has words is asked about again.
void VocabularyBuilder::rebuildVocabulary(const QString& projectPath)
{
    startTask(false, QSet<QString>{projectPath});
}

// A request during a running task is dropped. The stop source is made anew because a stop once
// requested cannot be taken back. m_taskRunning has to be set before runTask(), or the build would
// replace this source with its own.
void VocabularyBuilder::startTask(bool force, std::optional<QSet<QString>> only)
{
    if (m_taskRunning)
        return;
    m_taskRunning = true;
    m_stop = std::stop_source();
    runTask(force, std::move(only)); // runs on by itself
}

// The largest number stands for no limit on batches. finish() has already signalled a change while
// m_taskRunning was still set, so a second signal follows once it is cleared.
QCoro::Task<> VocabularyBuilder::runTask(bool force, std::optional<QSet<QString>> only)
{
    QPointer self(this);
    QCoro::Task<> build = buildProjectVocabulary(force, std::move(only), std::numeric_limits<qsizetype>::max());
    co_await build;
    if (self) {
        m_taskRunning = false;
        Q_EMIT changed();
    }
}

// The flag keeps further groups from starting. The stop request also reaches the calls under way,
// but is made only for a run begun by startTask().
void VocabularyBuilder::cancelVocabulary()
{
    m_cancelRequested = true;
    if (m_taskRunning)
        m_stop.request_stop();
    m_callouts.store().reportStatus(lcRouting(), QStringLiteral("📚 Project vocabulary cancelled — what’s done stays"));
    Q_EMIT changed();
}

void VocabularyBuilder::pruneVocabulary()
{
    m_callouts.para().changeParaIf(
        [this](ParaBook& book) { return ProjectVocabulary::prune(book, m_callouts.store().state().cachedFolders); });
}

// The limit is looked at anew each time, so a long run also ends early when the limit becomes
// tight on the way.
bool VocabularyBuilder::stopAsked() const
{
    return m_stop.stop_requested() || m_cancelRequested || claudeLimitTight(m_callouts.store());
}

// Both members are reset before the signal, so whoever reads them in answer to it finds no build
// running.
void VocabularyBuilder::finish()
{
    m_building = false;
    m_progress.reset();
    Q_EMIT changed();
}

} // namespace tavrin
