/*
 * Records or takes back the decision on one project in a fixed sequence: claim the project's
 * write, write, report, then refresh and release. decideRecorded and undoDecisionRecorded carry
 * that sequence and return the reason for a failure; decide and undoDecisionTask await them and
 * drop it. The object may be destroyed while a coroutine is suspended, so a QPointer is checked
 * before members are used again after a wait.
 */
#include "Tavrin/Steering/ProjectDecisions.h"

#include "Tavrin/Steering/BulkDecisions.h"
#include "Tavrin/Steering/DecisionWrites.h"
#include "Tavrin/Steering/SteeringDecisions.h"
#include "Tavrin/Steering/SteeringLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/StatusText.h"

#include <QPointer>

namespace tavrin {

ProjectDecisions::ProjectDecisions(WibbeltStore& store, const Clock& clock, DecisionWrites& writes, BulkDecisions& bulk,
                                   QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_writes(writes), m_bulk(bulk)
{
}

// A caller that needs to know whether the record was written must use decideRecorded; the outcome
// is discarded here.
QCoro::Task<> ProjectDecisions::decide(QUuid id, Verdict verdict, std::optional<QString> mergeInto,
                                       std::optional<QString> reason, PortfolioDecision::Source source)
{
    QCoro::Task<std::optional<QString>> deciding = decideRecorded(id, verdict, std::move(mergeInto), std::move(reason),
                                                                  source);
    co_await deciding;
}

QCoro::Task<std::optional<QString>> ProjectDecisions::decideRecorded(QUuid id, Verdict verdict,
                                                                     std::optional<QString> mergeInto,
                                                                     std::optional<QString> reason,
                                                                     PortfolioDecision::Source source)
{
    // Turns null if this object is destroyed during a wait. Locals such as the project and the
    // failure live in the coroutine frame and stay usable after that; members do not.
    QPointer self(this);
    // Built before the claim, so decidedAt is the moment of the call even when another write of
    // the project has to finish first.
    const PortfolioDecision made = SteeringDecisions::made(verdict, mergeInto, reason, source, m_clock());
    QCoro::Task<Result<DiscoveredProject>> claiming = claimProject(id, Claim::toDecide);
    const Result<DiscoveredProject> project = co_await claiming;
    // A failed claim is told to the caller alone; nothing goes to the status line.
    if (!project)
        co_return project.error();
    std::optional<QString> failure;
    try {
        QCoro::Task<PortfolioDecision> writing = m_writes.writeChained(*project, made);
        co_await writing;
        if (self)
            m_store.reportStatus(lcSteering(), SteeringDecisions::decidedText(verdict, project->name));
    } catch (const std::exception& error) {
        // The error text goes into two messages: the short phrase for the status line, which is
        // also the return value, and a line for the log that names the operation.
        const QString reasonText = DecisionWrites::errorText(error);
        failure = statusText::notSavedPhrase(project->name + QStringLiteral(": decision"), reasonText);
        if (self)
            m_store.reportFailure(
                lcSteering(), *failure,
                QStringLiteral("steering decide ") + project->name + QStringLiteral(": ") + reasonText, QtCriticalMsg);
    }
    // Without the object m_writes can't be reached, so the coroutine ends with the outcome it has
    // and skips the refresh.
    if (!self)
        co_return failure;
    // Reached after a failed write as well, because the exception was caught above. Leaving early
    // on failure would keep the claim and hold up later writes of this project.
    QCoro::Task<> finishing = m_writes.refreshAndRelease(*project);
    co_await finishing;
    co_return failure;
}

QCoro::Task<> ProjectDecisions::choose(SteeringItem item, Verdict verdict, std::optional<QString> mergeInto)
{
    // A target means something only for a merge. Dropping it here also lets the comparison below
    // match a proposal of another verdict, where both sides are then empty.
    if (verdict != Verdict::Merge)
        mergeInto.reset();
    // On a row that is not open, with a proposal to merge into "app", choosing merge into "app"
    // accepts it; merge into "other" is recorded as the user's decision, and so is any choice on
    // an open row.
    const bool acceptance = verdict == item.proposal.verdict && !item.isOpen(m_clock())
        && mergeInto == (verdict == Verdict::Merge ? item.proposal.mergeInto : std::nullopt);
    QCoro::Task<> deciding = acceptance
        ? m_bulk.acceptProposals({item})
        : decide(item.id, verdict, mergeInto, std::nullopt, PortfolioDecision::Source::User);
    co_await deciding;
}

bool ProjectDecisions::undoDecision(QUuid id)
{
    // These checks run at once, so the caller gets its answer without waiting for the write.
    if (!m_writes.discovered(id) || !m_writes.mayUndo(id))
        return false;
    // The task starts immediately and runs on after its returned handle is dropped; true therefore
    // means started, not written.
    undoDecisionTask(id);
    return true;
}

QCoro::Task<> ProjectDecisions::undoDecisionTask(QUuid id)
{
    QCoro::Task<std::optional<QString>> undoing = undoDecisionRecorded(id);
    co_await undoing;
}

QCoro::Task<std::optional<QString>> ProjectDecisions::undoDecisionRecorded(QUuid id)
{
    QPointer self(this);
    QCoro::Task<Result<DiscoveredProject>> claiming = claimProject(id, Claim::toUndo);
    const Result<DiscoveredProject> project = co_await claiming;
    if (!project)
        co_return project.error();
    std::optional<QString> failure;
    try {
        QCoro::Task<DecisionWrites::Undone> writing = m_writes.writeUndo(*project, std::nullopt);
        const DecisionWrites::Undone undone = co_await writing;
        // mayUndo was asked before the wait for the claim, and a write finishing meanwhile may
        // have taken the decision away. That outcome is returned but not reported on the status
        // line.
        if (!undone.written)
            failure = QStringLiteral("no decision to undo"); // the record holds none (any more)
        else if (self)
            m_store.reportStatus(lcSteering(), SteeringDecisions::undoneText(project->name, undone.restored));
    } catch (const std::exception& error) {
        failure = project->name + QStringLiteral(": undo failed (") + DecisionWrites::errorText(error) + u')';
        if (self)
            m_store.reportFailure(lcSteering(), *failure);
    }
    if (!self)
        co_return failure;
    QCoro::Task<> finishing = m_writes.refreshAndRelease(*project);
    co_await finishing;
    co_return failure;
}

// The lookup and the undo check come before the wait, so a hopeless request fails without queuing.
// They are not repeated afterwards: the project returned is the one found before the wait.
QCoro::Task<Result<ProjectDecisions::DiscoveredProject>> ProjectDecisions::claimProject(QUuid id, Claim claim)
{
    QPointer self(this);
    const auto project = m_writes.discovered(id);
    if (!project)
        co_return Result<DiscoveredProject>::failure(QStringLiteral("project not found"));
    if (claim == Claim::toUndo && !m_writes.mayUndo(id))
        co_return Result<DiscoveredProject>::failure(QStringLiteral("no decision to undo"));
    QCoro::Task<> waiting = m_writes.claim(id);
    co_await waiting;
    // This check lets the callers go on to use their members right after a successful claim.
    if (!self)
        co_return Result<DiscoveredProject>::failure(QStringLiteral("the steering has gone"));
    co_return Result<DiscoveredProject>::success(*project);
}

} // namespace tavrin
