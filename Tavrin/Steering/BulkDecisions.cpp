/*
 * Writes portfolio decisions for many projects in one go and can take the last such batch back.
 * The entry points differ only in how they choose projects and word the decisions; each builds
 * pairs of project and decision and hands them to writeBulk, which writes them one after another.
 * For a batch of more than one project it remembers the ids written and the time stamp of each
 * decision, and undoLastBulk uses the stamps to leave alone what was decided again since. The
 * methods are coroutines, so this object may be destroyed while they wait, and after each wait in
 * the loops they check for that before touching a member.
 */
#include "Tavrin/Steering/BulkDecisions.h"

#include "Tavrin/Steering/SteeringDecisions.h"
#include "Tavrin/Steering/SteeringLog.h"
#include "Tavrin/Steering/SteeringRowCache.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"
#include "common/WibbeltLogger.h"

#include <QPointer>

namespace tavrin {

BulkDecisions::BulkDecisions(WibbeltStore& store, const Clock& clock, DecisionWrites& writes,
                             const SteeringRowCache& rows, QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_writes(writes), m_rows(rows)
{
}

void BulkDecisions::setStatus(const QString& text)
{
    m_store.reportStatus(lcSteering(), text);
}

// For callers that don't need the outcome; it waits for the recorded variant and drops its result.
QCoro::Task<> BulkDecisions::acceptProposals(std::vector<SteeringItem> items)
{
    QCoro::Task<Written> accepting = acceptProposalsRecorded(std::move(items));
    co_await accepting;
}

// Returns how many decisions were written and, if something failed, the text that says so. The
// items are taken by value because the coroutine must own them while it is suspended.
QCoro::Task<BulkDecisions::Written> BulkDecisions::acceptProposalsRecorded(std::vector<SteeringItem> items)
{
    const QDateTime now = m_clock();
    std::vector<Pair> pairs;
    for (const SteeringItem& item : items) {
        if (item.isOpen(now))
            continue;
        if (const auto project = m_writes.discovered(item.id))
            pairs.push_back({*project, SteeringDecisions::accepted(item.proposal, now)});
    }
    // Nothing to write gives a count of zero without a failure, and no status line appears.
    if (pairs.empty())
        co_return Written{};
    setStatus(QStringLiteral("Accepting ") + QString::number(pairs.size()) + QStringLiteral(" proposals…"));
    QCoro::Task<Written> writing = writeBulk(std::move(pairs), QStringLiteral("accepted"));
    co_return co_await writing;
}

QCoro::Task<> BulkDecisions::decideTicked(std::vector<SteeringItem> items, Verdict verdict,
                                          std::optional<QString> mergeInto)
{
    // Trimmed before the test below, so a target of blanks counts as none: "  Foo " becomes "Foo",
    // while "   " becomes empty and refuses the merge.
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
        if (const auto project = m_writes.discovered(item.id))
            pairs.push_back({*project,
                             SteeringDecisions::made(verdict, mergeInto,
                                                     QStringLiteral("Decided together with other open projects"),
                                                     PortfolioDecision::Source::User, now)});
    if (pairs.empty())
        co_return;
    // Only the items handed in lose their tick; projects ticked elsewhere keep theirs. This
    // happens before the first write, so the selection doesn't wait for the batch to finish.
    QSet<QUuid> ticked = m_store.state().selectedProjectIds;
    for (const SteeringItem& item : items)
        ticked.remove(item.id);
    m_store.set(&StoreState::selectedProjectIds, std::move(ticked));
    setStatus(QStringLiteral("Deciding ") + QString::number(pairs.size()) + QStringLiteral(" projects…"));
    QCoro::Task<Written> writing = writeBulk(std::move(pairs), QStringLiteral("decided"));
    co_await writing;
}

// The slice picks at most the projects to park; the limit from the configuration is used only in
// the reason stored with each decision, next to the days the project has been idle.
QCoro::Task<> BulkDecisions::parkOldestActive(std::vector<SteeringItem> items, qsizetype count)
{
    const QDateTime now = m_clock();
    const qint64 limit = m_store.state().config.maxActiveProjects;
    std::vector<Pair> pairs;
    for (const SteeringItem& item : SteeringSlices::oldestActive(items, count, now))
        if (const auto project = m_writes.discovered(item.id))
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

// The common path of all batches. A failed write is logged and noted by project name, and the loop
// goes on with the next one, so a batch can end partly written.
QCoro::Task<BulkDecisions::Written> BulkDecisions::writeBulk(std::vector<Pair> pairs, QString label)
{
    QPointer self(this);
    std::vector<PortfolioDecision> decisions;
    for (const Pair& pair : pairs)
        decisions.push_back(pair.decision);
    // Decisions and pairs are matched by index from here on, so the staggering has to keep both
    // the order and the number of the decisions.
    decisions = SteeringSlices::staggerReviews(std::move(decisions));
    std::vector<QUuid> written;
    QHash<QUuid, QString> stamps;
    QStringList failed;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const DiscoveredProject& project = pairs[i].project;
        // The claim is held for one project at a time and given back at the end of the round,
        // after a failure too; an exit that skipped the release would leave the project claimed.
        QCoro::Task<> waiting = m_writes.claim(project.id);
        co_await waiting;
        // The writer is reached through this object, so once it has gone not even the release may
        // be called. The locals belong to the coroutine and still give the correct count.
        if (!self)
            co_return Written{qsizetype(written.size()), QStringLiteral("the steering has gone")};
        try {
            QCoro::Task<PortfolioDecision> writing = m_writes.writeChained(project, decisions[i]);
            const PortfolioDecision decision = co_await writing;
            written.push_back(project.id);
            // Taken from the decision that the write returned, not from the one passed in, because
            // undoLastBulk compares this stamp with the cached decision.
            stamps.insert(project.id, decision.decidedAt);
        } catch (const std::exception& error) {
            failed << project.name;
            WibbeltLogger::write(lcSteering(), QtCriticalMsg,
                                 QStringLiteral("steering bulk ") + project.name + QStringLiteral(": ")
                                     + DecisionWrites::errorText(error));
        }
        if (!self)
            co_return Written{qsizetype(written.size()), QStringLiteral("the steering has gone")};
        m_writes.release(project.id);
    }
    // Refreshed once after the whole batch rather than per project, and before the balance is
    // counted from the rows.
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
        // Only a real batch replaces the remembered one; after a single decision the earlier batch
        // can still be undone. If every write of a batch failed, the remembered list becomes
        // empty.
        m_lastBulkIds = written;
        m_lastBulkStamps = stamps;
        QStringList parts;
        for (const auto& [verdict, count] : SteeringSlices::bulkBalance(m_rows.steeringItems(), written, m_clock()))
            parts << QString::number(count) + u' ' + PortfolioDecision::label(verdict);
        // With five projects, four written and one failed, the text starts with "4 decided: " and
        // lists the count per verdict; the failed name is added below, and the result carries a
        // count of 4 together with that text.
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

// Forgets the ids but keeps the stamps. Since undoLastBulk goes through the ids, there is nothing
// left to undo after this.
void BulkDecisions::hideLastBulk()
{
    if (m_lastBulkIds.empty())
        return;
    m_lastBulkIds.clear();
    Q_EMIT lastBulkChanged();
}

// Also does its work after hideLastBulk, when only stamps remain. With both already empty it
// returns without a signal.
void BulkDecisions::clearLastBulk()
{
    if (m_lastBulkIds.empty() && m_lastBulkStamps.isEmpty())
        return;
    m_lastBulkIds.clear();
    m_lastBulkStamps.clear();
    Q_EMIT lastBulkChanged();
}

// Collects the work first and writes afterwards. If A was written with stamp s1 and B with s2, and
// B now carries s3, only A is undone.
QCoro::Task<> BulkDecisions::undoLastBulk()
{
    QPointer self(this);
    std::vector<BulkWork> works;
    for (const QUuid& id : m_lastBulkIds) {
        const auto decision = m_writes.cachedDecision(id);
        const auto project = m_writes.discovered(id);
        const QString stamp = m_lastBulkStamps.value(id);
        if (!project || !decision || decision->decidedAt != stamp)
            continue; // decided again since the batch, or gone
        works.push_back({*project, stamp});
    }
    // Works holds its own copies, so the batch can be forgotten before the first wait; a second
    // call in the meantime then finds no ids and writes nothing twice.
    clearLastBulk();
    if (works.empty())
        co_return;
    setStatus(QStringLiteral("Undoing ") + QString::number(works.size()) + QStringLiteral(" decisions…"));
    qsizetype undone = 0;
    QStringList failed;
    for (const BulkWork& work : works) {
        QCoro::Task<> waiting = m_writes.claim(work.project.id);
        co_await waiting;
        if (!self)
            co_return;
        try {
            // The stamp goes along to the write as well, because the decision may have changed
            // while waiting for the claim. A result that was not written counts neither as undone
            // nor as failed.
            QCoro::Task<DecisionWrites::Undone> writing = m_writes.writeUndo(work.project, work.stamp);
            const DecisionWrites::Undone result = co_await writing;
            if (result.written)
                ++undone;
        } catch (const std::exception& error) {
            failed << work.project.name;
            WibbeltLogger::write(lcSteering(), QtCriticalMsg,
                                 QStringLiteral("steering bulk undo ") + work.project.name + QStringLiteral(": ")
                                     + DecisionWrites::errorText(error));
        }
        if (!self)
            co_return;
        m_writes.release(work.project.id);
    }
    QCoro::Task<> refreshing = m_store.cache().refreshCache();
    co_await refreshing;
    if (!self)
        co_return;
    // The number counts the undos that were written: of three, with one not written and no error,
    // the line says 2 decisions undone.
    if (failed.isEmpty())
        setStatus(QStringLiteral("↩︎ ") + QString::number(undone) + QStringLiteral(" decisions undone"));
    else
        setStatus(QStringLiteral("↩︎ ") + QString::number(undone) + QStringLiteral(" undone · ")
                  + statusText::failure(QStringLiteral("failed: ") + failed.join(QStringLiteral(", "))));
}

} // namespace tavrin
